#!/usr/bin/env bash
# The main package installed with apt-get, as a user would on a fresh
# machine: aging-reset on PATH does the job the built program does, its
# manual page and example units are in place; then it is removed again.
#
# It changes the machine, so it runs only as root, with CI set, and when no
# aging-reset is installed already; anywhere else it is skipped.
# usage: installed_package_test.sh BUILD_DIR PACKAGE_DIR VERSION MAKE_SAMPLE_TABLE
source "$(dirname "$0")/common.sh"
build="$1" packages="$2" version="$3" maker="$4"
[ "$(id -u)" = 0 ] || skip "not root"
[ -n "${CI:-}" ] || skip "CI is not set"
if dpkg-query -W -f='${Status}' aging-reset 2>/dev/null | grep -q "ok installed"; then
  skip "aging-reset is installed on this machine already"
fi

remove() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq aging-reset >/dev/null 2>&1 || true; }
trap 'remove; rm -rf "$scratch"' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$packages/aging-reset_${version}_$(dpkg --print-architecture).deb" \
  >"$scratch/apt.log" 2>&1 || fail "apt-get install: $(cat "$scratch/apt.log")"

[ "$(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin command -v aging-reset)" = /usr/bin/aging-reset ] ||
  fail "aging-reset is not on PATH"
[ "$(aging-reset --version | head -1)" = "aging-reset $version" ] || fail "--version answers: $(aging-reset --version)"
expect_same_job "$build/aging-reset" aging-reset "$maker"
[ "$(man -w aging-reset)" = /usr/share/man/man1/aging-reset.1.gz ] || fail "man finds: $(man -w aging-reset 2>&1)"
examples=/usr/share/doc/aging-reset/examples
report=$(cd "$scratch" && systemd-analyze verify "$examples/aging-reset.service" "$examples/aging-reset.timer" 2>&1) ||
  fail "systemd-analyze verify: $report"
[ -z "$report" ] || fail "systemd-analyze verify says: $report"

remove
[ ! -e /usr/bin/aging-reset ] && [ ! -e /usr/lib/aging-reset ] && [ ! -e /usr/share/doc/aging-reset ] ||
  fail "apt-get purge left files of aging-reset behind"
