# Sourced by the tests that run a Windows program under wine in a tmux pane:
# a scratch directory ($work), a wine prefix (WINEPREFIX's, else one made in
# $work), a tmux server of the test's own ($T, its session "s", 80x25, the
# pane kept when its program ends) and the checks' tally.
set -u
work=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all
wine=${WINE:-/usr/lib/wine/wine64}
T="tmux -L wine-tmux-$$ -f /dev/null"
trap '$T kill-server 2>/dev/null; rm -rf "$work"' EXIT
[ -d "$WINEPREFIX" ] || "$wine" wineboot -i >/dev/null 2>&1
failures=0

# new_pane: a fresh server whose pane waits for respawn-pane.
new_pane() {
  $T kill-server 2>/dev/null
  $T new-session -d -s s -x 80 -y 25 -e TERM=tmux-256color -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all "sleep 600"
  $T set-option -t s remain-on-exit on
}

# wait_for_screen TEXT: true once TEXT is on the pane's screen (30 s at most).
wait_for_screen() {
  for _ in $(seq 300); do
    $T capture-pane -p -t s | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_file PATH: true once PATH exists (30 s at most).
wait_for_file() {
  for _ in $(seq 300); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

expect() { # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

expect_match() { # expect_match WHAT EXTENDED_REGEX ACTUAL
  if ! grep -qE -- "$2" <<<"$3"; then
    echo "FAIL: $1: expected to match [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
