#!/usr/bin/env bash
# The example units as installed pass `systemd-analyze verify`, with their
# program and manual page found in the install tree.
# usage: example_units_test.sh BUILD_DIR
source "$(dirname "$0")/common.sh"
build="$1"
command -v systemd-analyze >/dev/null || skip "systemd-analyze is not installed"

root="$scratch/root"
stage_install "$build" "$root"
units="$scratch/units"
mkdir "$units"
cp "$root/usr/share/doc/aging-reset/examples/aging-reset.timer" "$units/"
# The one line that names a place outside the tree: where the program is.
sed "s|^ExecStart=/usr/bin/aging-reset\$|ExecStart=$root/usr/bin/aging-reset|" \
  "$root/usr/share/doc/aging-reset/examples/aging-reset.service" >"$units/aging-reset.service"
grep -qx "ExecStart=$root/usr/bin/aging-reset" "$units/aging-reset.service" ||
  fail "the service does not start /usr/bin/aging-reset"

report=$(cd "$units" && MANPATH="$root/usr/share/man" systemd-analyze verify aging-reset.service aging-reset.timer 2>&1) ||
  fail "systemd-analyze verify: $report"
[ -z "$report" ] || fail "systemd-analyze verify says: $report"
