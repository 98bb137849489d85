#!/usr/bin/env bash
# The session's end as the runtime's hidden window hears of it, under wine:
#   session_end_under_xvfb.sh WINE TESTS
# Wine makes no window without a display, and the first process of a prefix
# decides the display of every later one: the cases run in a prefix of their
# own, made on a private Xvfb. CORVANE_XVFB_DISPLAY, when set, names the
# display number to use; otherwise Xvfb picks a free one.
set -uo pipefail
wine=$1 tests=$2

scratch=$(mktemp -d)
xvfb_pid=""
finish() {
  WINEPREFIX=$scratch/prefix /usr/lib/wine/wineserver -k 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [[ -n ${CORVANE_XVFB_DISPLAY:-} ]]; then
  Xvfb ":$CORVANE_XVFB_DISPLAY" -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  display=$CORVANE_XVFB_DISPLAY
else
  exec {number_fd}<> <(:)
  Xvfb -displayfd "$number_fd" -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  read -r -t 30 display <&"$number_fd" || { echo "no Xvfb: $(cat "$scratch/xvfb.log")"; exit 1; }
fi
export DISPLAY=:$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$wine" wineboot -i >/dev/null 2>&1
"$wine" "$tests" --gtest_filter='*SessionEnd*' </dev/null
