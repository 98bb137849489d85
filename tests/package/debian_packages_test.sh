#!/usr/bin/env bash
# The Debian packages: their names, versions and computed dependencies,
# what each holds and its Installed-Size, the main package's maintainer
# scripts (and no ldconfig calls anywhere), and lintian finding no error or
# warning in any, and neither missing hardening nor unstripped sections,
# down to its informational tags.
# usage: debian_packages_test.sh PACKAGE_DIR VERSION WITH_GUI
source "$(dirname "$0")/common.sh"
packages="$1" version="$2" with_gui="$3"
command -v lintian >/dev/null || skip "lintian is not installed"

arch=$(dpkg --print-architecture)
main="$packages/aging-reset_${version}_$arch.deb"
gui="$packages/aging-reset-gui_${version}_$arch.deb"
tools="$packages/aging-reset-tools_${version}_$arch.deb"
expected=("$main" "$tools")
[ "$with_gui" = 1 ] && expected+=("$gui")
made=$(printf '%s\n' "$packages"/*.deb | LC_ALL=C sort)
[ "$made" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] || fail "packages made: $made; expected ${expected[*]}"

field() { dpkg-deb --field "$1" "$2"; }
# The package names a Depends field lists, one a line.
depended_on() { tr ',' '\n' <<<"$1" | awk '{print $1}'; }
[ "$(field "$main" Package)" = aging-reset ] || fail "main package is named $(field "$main" Package)"
[ "$(field "$main" Version)" = "$version" ] || fail "main package has version $(field "$main" Version)"
# Computed from what the program and the runtime link, not listed by hand.
depends=$(field "$main" Depends)
for library in libc6 libstdc++6 libtinfo6; do
  depended_on "$depends" | grep -qxF "$library" || fail "aging-reset does not depend on $library: $depends"
done
depended_on "$depends" | grep -qxF init-system-helpers || fail "aging-reset does not depend on init-system-helpers: $depends"
# holds PACKAGE PATH...: the package has each of the paths.
holds() {
  local package="$1" path contents
  shift
  contents=$(dpkg-deb --contents "$package" | awk '{print $6}')
  for path in "$@"; do
    grep -qx -- "$path" <<<"$contents" || fail "$(basename "$package") lacks $path"
  done
}
holds "$main" ./usr/bin/aging-reset ./usr/lib/aging-reset/libcorvane.so.1 ./usr/share/man/man1/aging-reset.1.gz \
  ./usr/lib/systemd/system/aging-reset.service ./usr/lib/systemd/system/aging-reset.timer \
  ./usr/share/doc/aging-reset/README.gz ./usr/share/doc/aging-reset/copyright ./usr/share/doc/aging-reset/changelog.gz
holds "$tools" ./usr/bin/make-sample-table ./usr/bin/dbf-dump ./usr/share/man/man1/make-sample-table.1.gz \
  ./usr/share/man/man1/dbf-dump.1.gz ./usr/share/doc/aging-reset-tools/copyright
# grep reads all (no -q), so that a match is not lost to dpkg-deb's SIGPIPE.
dpkg-deb --contents "$main" | grep 'test-runtimes\|/libcorvane.so$\|/etc/' >/dev/null &&
  fail "aging-reset holds a test runtime, a link-time name or an enabled unit"

# Installed-Size as dpkg-gencontrol counts it: each file in KiB rounded up,
# 1 for each directory and symbolic link.
for package in "${expected[@]}"; do
  counted=$(dpkg-deb --contents "$package" | awk '{ kib += ($1 ~ /^-/) ? int(($3 + 1023) / 1024) : 1 } END { print kib }')
  [ "$(field "$package" Installed-Size)" = "$counted" ] ||
    fail "$(basename "$package") says Installed-Size: $(field "$package" Installed-Size), it installs $counted KiB"
done
changelog_top=$(dpkg-deb --fsys-tarfile "$main" | tar -xO ./usr/share/doc/aging-reset/changelog.gz | gzip -dc | head -1)
[ "$changelog_top" = "aging-reset ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not begin with this version: $changelog_top"
# The main package's maintainer scripts are our own, for its units; no
# package calls ldconfig, its libraries being private.
for script in postinst prerm postrm; do
  text=$(dpkg-deb --ctrl-tarfile "$main" | tar -xO "./$script")
  grep -q 'aging-reset\.timer' <<<"$text" && grep -q 'deb-systemd-\(helper\|invoke\) ' <<<"$text" ||
    fail "aging-reset's $script does not handle aging-reset.timer"
done
for package in "${expected[@]}"; do
  dpkg-deb --ctrl-tarfile "$package" | tar -xO --wildcards './post*' './pre*' 2>/dev/null | grep ldconfig >/dev/null &&
    fail "$(basename "$package") calls ldconfig"
done

if [ "$with_gui" = 1 ]; then
  gui_depends=$(field "$gui" Depends)
  grep -qE "(^|, )aging-reset \(= $version\)(,|$)" <<<"$gui_depends" ||
    fail "aging-reset-gui does not depend on aging-reset (= $version): $gui_depends"
  depended_on "$gui_depends" | grep -q '^libfltk' || fail "aging-reset-gui does not depend on FLTK: $gui_depends"
fi

report=$(lintian -I --tag-display-limit 0 "${expected[@]}" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$report" ] && echo "$report"
grep -q '^[EW]:' <<<"$report" && fail "lintian reports errors or warnings"
grep -q ' binary-has-unneeded-section ' <<<"$report" && fail "lintian finds sections dh_strip would remove"
grep -q ' hardening-' <<<"$report" && fail "lintian reports missing hardening"
exit 0
