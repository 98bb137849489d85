#!/usr/bin/env bash
# The packages installed with apt-get, as an administrator would on a fresh
# machine: aging-reset on PATH does the job the built program does, on a
# trial drive that the installed make-sample-table makes; its manual page
# is found; its units are in place and not enabled, and verify with the
# manual's drop-in. Then the maintainer scripts, with the timer enabled as
# the manual says: a removal masks it, a reinstallation unmasks it still
# enabled, and a purge leaves no unit, mask or link of aging-reset.
#
# It changes the machine, so it runs only as root, with CI set, and when no
# aging-reset is installed already; anywhere else it is skipped.
# usage: installed_package_test.sh BUILD_DIR PACKAGE_DIR VERSION
source "$(dirname "$0")/common.sh"
build="$1" packages="$2" version="$3"
[ "$(id -u)" = 0 ] || skip "not root"
[ -n "${CI:-}" ] || skip "CI is not set"
if dpkg-query -W -f='${Status}' aging-reset aging-reset-tools 2>/dev/null | grep -q "ok installed"; then
  skip "aging-reset is installed on this machine already"
fi

etc=/etc/systemd/system
drop_in_dir=$etc/aging-reset.service.d
# What the packages and systemctl leave of aging-reset under /etc and in
# deb-systemd-helper's records, one path a line.
leftovers() {
  find "$etc" /var/lib/systemd/deb-systemd-helper-enabled /var/lib/systemd/deb-systemd-helper-masked \
    -name 'aging-reset*' -not -path "$drop_in_dir*" 2>/dev/null | LC_ALL=C sort
}
[ -z "$(leftovers)" ] || skip "this machine has aging-reset units already: $(leftovers)"
apt() { DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -qq >"$scratch/apt.log" 2>&1 || fail "apt-get $*: $(cat "$scratch/apt.log")"; }
remove() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq aging-reset aging-reset-tools >/dev/null 2>&1 || true
  rm -rf "$drop_in_dir"
}
trap 'remove; rm -rf "$scratch"' EXIT

arch=$(dpkg --print-architecture)
main="$packages/aging-reset_${version}_$arch.deb"
apt install "$main" "$packages/aging-reset-tools_${version}_$arch.deb"

[ "$(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin command -v aging-reset)" = /usr/bin/aging-reset ] ||
  fail "aging-reset is not on PATH"
[ "$(aging-reset --version | head -1)" = "aging-reset $version" ] || fail "--version answers: $(aging-reset --version)"
expect_same_job "$build/aging-reset" aging-reset /usr/bin/make-sample-table
[ "$(man -w aging-reset)" = /usr/share/man/man1/aging-reset.1.gz ] || fail "man finds: $(man -w aging-reset 2>&1)"
[ "$(man -w dbf-dump)" = /usr/share/man/man1/dbf-dump.1.gz ] || fail "man finds: $(man -w dbf-dump 2>&1)"

units=/usr/lib/systemd/system
[ -f "$units/aging-reset.service" ] && [ -f "$units/aging-reset.timer" ] || fail "the units are not in $units"
[ -z "$(leftovers | grep -v deb-systemd-helper-enabled/aging-reset.timer.dsh-also)" ] ||
  fail "the installed units are enabled: $(leftovers)"
# As shipped, the service fails with an error that names the drive it
# lacks, and touches nothing.
environment=$(sed -n 's/^Environment=//p' "$units/aging-reset.service")
output=$(cd "$scratch" && env "$environment" CORVANE_CONSOLE=none aging-reset 2>&1 </dev/null) &&
  fail "the shipped service's environment lets the job run"
grep -q CORVANE_DRIVE_C <<<"$output" || fail "the shipped service's run does not name CORVANE_DRIVE_C: $output"

# Set up as the manual says: the drop-in, then the timer enabled.
mkdir -p "$drop_in_dir"
cp /usr/share/doc/aging-reset/examples/override.conf "$drop_in_dir/"
report=$(cd "$scratch" && systemd-analyze verify aging-reset.service aging-reset.timer 2>&1) ||
  fail "systemd-analyze verify: $report"
[ -z "$report" ] || fail "systemd-analyze verify says: $report"
systemctl enable aging-reset.timer >/dev/null 2>&1 || fail "systemctl enable aging-reset.timer failed"
enabled_link=$etc/timers.target.wants/aging-reset.timer
[ -L "$enabled_link" ] || fail "systemctl enable made no link"

apt remove aging-reset
[ ! -e /usr/bin/aging-reset ] || fail "apt-get remove left the program"
[ "$(readlink "$etc/aging-reset.timer")" = /dev/null ] || fail "the removal did not mask the timer: $(leftovers)"
apt install "$main"
[ ! -e "$etc/aging-reset.timer" ] || fail "the reinstallation did not unmask the timer"
[ "$(systemctl is-enabled aging-reset.timer 2>&1)" = enabled ] || fail "the reinstallation lost the enabled timer"

apt purge aging-reset aging-reset-tools
[ ! -e /usr/bin/aging-reset ] && [ ! -e /usr/lib/aging-reset ] && [ ! -e /usr/share/doc/aging-reset ] &&
  [ ! -e /usr/bin/make-sample-table ] || fail "apt-get purge left files of aging-reset behind"
[ -z "$(leftovers)" ] || fail "apt-get purge left: $(leftovers)"
