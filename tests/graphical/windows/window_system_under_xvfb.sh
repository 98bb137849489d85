#!/usr/bin/env bash
# The Windows graphical plug-in under wine on a private Xvfb, worked from
# outside with xdotool and xwininfo, as a user at the desktop would:
#   window_system_under_xvfb.sh WINE PROBE PLUGIN PROGRAM
# Every case runs; each failure says what it saw, and the exit status is
# the number of failed cases. A wine prefix of its own keeps the desktop
# bound to this script's display: the first process of a prefix decides
# which display every later one draws on. CORVANE_XVFB_DISPLAY, when set,
# names the display number to use; otherwise Xvfb picks a free one.
set -uo pipefail
wine=$1 probe=$2 plugin=$3 program=$4

scratch=$(mktemp -d)
xvfb_pid=""
finish() {
  tmux -S "$scratch/tmux" kill-server 2>/dev/null
  WINEPREFIX=$scratch/prefix /usr/lib/wine/wineserver -k 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
plugin_path=$("$wine" winepath -w "$plugin" 2>/dev/null)
failed=0
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}

# Without a display: the prefix is made, and the probe run, before any X
# server exists.
unset DISPLAY
"$wine" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
said=$(timeout 60 "$wine" "$probe" "$plugin_path" box 0 64 "nobody sees this" 2>&1)
status=$?
[[ $status == 4 && $said == *"no window can be made on this desktop"* ]] ||
  fail "no display: status $status, said: $said"
/usr/lib/wine/wineserver -k
/usr/lib/wine/wineserver -w

if [[ -n ${CORVANE_XVFB_DISPLAY:-} ]]; then
  Xvfb ":$CORVANE_XVFB_DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  display=$CORVANE_XVFB_DISPLAY
else
  exec {number_fd}<> <(:)
  Xvfb -displayfd "$number_fd" -screen 0 1024x768x24 -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  read -r -t 30 display <&"$number_fd"
fi
export DISPLAY=:$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A service's window station, not visible: the plug-in refuses it.
said=$(timeout 60 "$wine" "$probe" "$plugin_path" hidden-station 2>&1)
[[ $said == "refused: the window station is not visible"* ]] || fail "hidden window station: $said"

# Waits for the window of that name to be mapped, gives it the keyboard
# (without a window manager nobody else does), and prints its id.
focused_window() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    if [[ -n $id ]] && xdotool windowfocus --sync "$id" 2>/dev/null; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A box of each button set, answered by keys: Enter the first button, Tab
# the next, a button's letter its button, Esc Cancel where the box has one.
# Esc on the other sets is left out: Windows answers it with OK on the OK
# box and lets it pass on Abort/Retry/Ignore and Yes/No, where wine answers
# 2 on all three.
box_case() {
  local buttons=$1 keys=$2 expected=$3
  "$wine" "$probe" "$plugin_path" box "$buttons" 131120 "Set $buttons" >"$scratch/box.out" 2>&1 &
  local box=$!
  if ! focused_window "Probe Box" >/dev/null; then
    fail "set $buttons: no focused box"
    kill "$box" 2>/dev/null
    return
  fi
  for key in $keys; do xdotool key "$key"; done
  local waited=0
  while kill -0 "$box" 2>/dev/null && ((waited < 300)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$box" 2>/dev/null; then
    fail "set $buttons, keys $keys: the box still waits"
    xdotool key Return
  fi
  wait "$box"
  local answer
  answer=$(tr -d '\r' <"$scratch/box.out")
  [[ $answer == "answer $expected" ]] || fail "set $buttons, keys $keys: '$answer', not answer $expected"
}
box_case 0 Return 1
box_case 1 Return 1
box_case 1 Escape 2
box_case 1 "Tab Return" 2
box_case 2 Return 3
box_case 2 "Tab Return" 4
box_case 2 i 5
box_case 4 Return 6
box_case 4 n 7
box_case 5 Return 4
box_case 5 Escape 2

# The console window with its corner where it was asked for, rounded
# down; the X window is its inner area, 80 x 25 cells of 8 x 16.
console_case() {
  local x=$1 y=$2 frame_x=$3 frame_y=$4
  local out=$scratch/console.out
  "$wine" "$probe" "$plugin_path" console "$x" "$y" "Hello" >"$out" 2>&1 &
  local console=$!
  if ! focused_window "Probe Hold" >/dev/null; then
    fail "console at $x,$y: never opened: $(cat "$out")"
    kill "$console" 2>/dev/null
    return
  fi
  local frame client
  frame=$(tr -d '\r' <"$out" | sed -n 's/^frame //p')
  client=$(tr -d '\r' <"$out" | sed -n 's/^client //p')
  [[ $frame == "$frame_x $frame_y" ]] || fail "console at $x,$y: frame at '$frame'"
  local id geometry
  id=$(xdotool search --name '^Probe Console$' | head -n 1)
  geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  [[ $client == *" 640 400" && $geometry == "$client" ]] ||
    fail "console at $x,$y: client '$client', X window '$geometry'"
  xdotool key Return
  wait "$console" || fail "console at $x,$y: the probe failed: $(cat "$out")"
}
console_case 192 184 192 184
console_case 362.5 184 362 184
console_case -20 0 -20 0

# Ctrl-C typed in the program's console while its error box waits: the box
# goes without an answer and the run stops as a stop does, with its line on
# standard error and the system's exit code for Ctrl-C (STATUS_CONTROL_C_EXIT,
# of which the low 8 bits reach a Linux parent). The data directory does not
# exist in this prefix: the open fails and the box comes.
stop_case() {
  mkdir "$scratch/run"
  tmux -S "$scratch/tmux" new-session -d -x 100 -y 30 \
    "cd '$scratch/run' && CORVANE_CONSOLE=graphical '$wine' '$program' 2>err.txt; echo \$? >status; sleep 60"
  if ! focused_window "Corvane Error Message" >/dev/null; then
    fail "stop during a box: no box came: $(cat "$scratch/run/err.txt" 2>/dev/null)"
    return
  fi
  tmux -S "$scratch/tmux" send-keys C-c
  for _ in $(seq 300); do
    [[ -s $scratch/run/status ]] && break
    sleep 0.1
  done
  local status stderr
  status=$(cat "$scratch/run/status" 2>/dev/null)
  stderr=$(tr -d '\r' <"$scratch/run/err.txt" 2>/dev/null)
  [[ $status == 58 && $stderr == *"stopped by Ctrl-C; no table was open; the error on screen was: Error DBFNTX/1001"* ]] ||
    fail "stop during a box: status '$status', said: $stderr"
  [[ ! -e $scratch/run/KVTERROR.LOG ]] || fail "stop during a box: a log was written"
}
stop_case

# The program and its runtime DLL without the plug-in beside them: no
# graphical console, said on standard error, and the run goes on without
# a console (no input here: the log, exit code 1).
absent_case() {
  mkdir "$scratch/bare"
  cp "$program" "$(dirname "$program")/libcorvane.dll" "$scratch/bare/"
  local status=0
  (cd "$scratch/bare" && CORVANE_CONSOLE=graphical timeout 120 "$wine" ./"$(basename "$program")" \
    </dev/null >out 2>err) || status=$?
  local stderr
  stderr=$(tr -d '\r' <"$scratch/bare/err")
  [[ $status == 1 && $stderr == *"no graphical console: libcorvane-graphical.dll is not installed beside the runtime library"* ]] ||
    fail "no plug-in: status $status, said: $stderr"
  [[ -s $scratch/bare/KVTERROR.LOG ]] || fail "no plug-in: no log"
}
absent_case

((failed == 0)) && echo "all cases passed"
exit "$failed"
