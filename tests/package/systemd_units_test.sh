#!/usr/bin/env bash
# The shipped service and timer as installed pass `systemd-analyze verify`,
# alone and with the drop-in the manual shows, with their program and
# manual page found in the install tree; `systemd-analyze security` rates
# the service at most 5.0, the figure the manual gives.
# usage: systemd_units_test.sh BUILD_DIR MAN_PAGE DROP_IN
source "$(dirname "$0")/common.sh"
build="$1" page="$2" drop_in="$3"
command -v systemd-analyze >/dev/null || skip "systemd-analyze is not installed"
command -v man >/dev/null || skip "man is not installed"

root="$scratch/root"
stage_install "$build" "$root"
installed="$root/usr/lib/systemd/system"
units="$scratch/units"
mkdir "$units"
cp "$installed/aging-reset.timer" "$units/"
# The one line that names a place outside the tree: where the program is.
sed "s|^ExecStart=/usr/bin/aging-reset\$|ExecStart=$root/usr/bin/aging-reset|" \
  "$installed/aging-reset.service" >"$units/aging-reset.service"
grep -qx "ExecStart=$root/usr/bin/aging-reset" "$units/aging-reset.service" ||
  fail "the service does not start /usr/bin/aging-reset"

verify() {
  local report
  report=$(cd "$units" && MANPATH="$root/usr/share/man" systemd-analyze verify aging-reset.service aging-reset.timer 2>&1) ||
    fail "systemd-analyze verify $1: $report"
  [ -z "$report" ] || fail "systemd-analyze verify $1 says: $report"
}
exposure() {
  (cd "$units" && systemd-analyze security --offline=true ./aging-reset.service 2>&1) |
    sed -n 's/^→ Overall exposure level for aging-reset.service: \([0-9.]*\) .*/\1/p'
}

verify "of the shipped units"
shipped=$(exposure)
[ -n "$shipped" ] || fail "systemd-analyze security gives no exposure level"
awk -v e="$shipped" 'BEGIN { exit !(e <= 5.0) }' || fail "the service's exposure is $shipped, above 5.0"
# The manual's figure is the one measured. grep reads all of it: with -q it
# could leave while man still writes, and pipefail would take man's SIGPIPE
# for a missing figure.
MANWIDTH=200 man -l "$page" 2>/dev/null | grep "rates its exposure $shipped," >/dev/null ||
  fail "the manual does not give the service's exposure $shipped"
# The settings the manual names.
for setting in LogsDirectoryMode=0750 UMask=0027 ProtectSystem=strict ProtectHome=yes PrivateTmp=yes NoNewPrivileges=yes; do
  grep -qx "$setting" "$units/aging-reset.service" || fail "the service lacks $setting"
done

mkdir "$units/aging-reset.service.d"
cp "$drop_in" "$units/aging-reset.service.d/override.conf"
verify "with the manual's drop-in"
with_user=$(exposure)
awk -v a="$with_user" -v b="$shipped" 'BEGIN { exit !(a < b) }' ||
  fail "the drop-in's user does not lower the exposure: $with_user, shipped $shipped"
