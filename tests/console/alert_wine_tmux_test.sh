#!/bin/bash
# alert_wine_tmux_test.sh ALERT_DEMO_EXE
#
# The alert in the Windows console as a user sees it: the cross-built
# alert-demo under wine, in an 80x25 tmux pane of a tmux server of its own.
# Drawn with box lines over the program's output, answered by arrows and
# Enter, by a label's letter and by Esc; Ctrl-C during the alert ends the
# process (the demo catches no stop: the system's handler ends it; wine's
# gives exit code 0 where Windows gives STATUS_CONTROL_C_EXIT, so only the end
# is checked). Logoff and shutdown cannot be sent to a console under wine:
# not tested here.
set -u
demo=$1
work=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all
wine=${WINE:-/usr/lib/wine/wine64}
T="tmux -L alert-wine-$$ -f /dev/null"
trap '$T kill-server 2>/dev/null; rm -rf "$work"' EXIT
[ -d "$WINEPREFIX" ] || "$wine" wineboot -i >/dev/null 2>&1
failures=0

# run KEYS... : the demo's exit status after the keys, the screens in $work.
run() {
  $T kill-server 2>/dev/null
  $T new-session -d -s s -x 80 -y 25 -e TERM=tmux-256color -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all "sleep 120"
  $T set-option -t s remain-on-exit on
  $T respawn-pane -k -t s "$wine '$demo' 'Table in use;VIDF06' Cancel 'Exit with LOG file' Retry Ignore"
  for _ in $(seq 300); do
    $T capture-pane -p -t s | grep -q "Exit with LOG file" && break
    sleep 0.1
  done
  $T capture-pane -p -t s >"$work/during"
  $T send-keys -t s "$@"
  for _ in $(seq 300); do
    [ "$($T display -p -t s '#{pane_dead}')" = 1 ] && break
    sleep 0.1
  done
  $T capture-pane -p -t s >"$work/after"
  $T display -p -t s '#{pane_dead_status}'
}

expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

status=$(run Right Right Enter)
expect "Right Right Enter chooses Retry" 3 "$status"
expect "box top over the output" "             ┌───────────────────────────────────────────────────┐" "$(sed -n 10p "$work/during")"
expect "buttons in the box" "             │  Cancel    Exit with LOG file    Retry    Ignore  │" "$(sed -n 14p "$work/during")"
expect "output kept behind the box" "output line 1 before the alert" "$(sed -n 1p "$work/during")"
expect "screen given back, the answer after the output" "choice=3" "$(grep -o 'choice=.*' "$work/after")"
# Wine's console leaves the alternate buffer's cells on the terminal after
# the switch back (its buffer is the main one again: the next line lands
# below the output); Windows' shows the main screen. Not checked here.

expect "a label's letter chooses it" 2 "$(run e)"
expect "Esc leaves without a choice" 0 "$(run Escape)"
expect "Left from the first wraps to the last" 4 "$(run Left Enter)"
run C-c >/dev/null
expect "Ctrl-C ends the process" 1 "$($T display -p -t s '#{pane_dead}')"

[ "$failures" = 0 ] && echo "alert under wine: all as expected"
exit "$failures"
