#!/usr/bin/env bash
# The Debian packages: their names, versions and computed dependencies,
# what the main package holds, and lintian finding no error in any and no
# missing hardening, down to its informational tags.
# usage: debian_packages_test.sh PACKAGE_DIR VERSION WITH_GUI
source "$(dirname "$0")/common.sh"
packages="$1" version="$2" with_gui="$3"
command -v lintian >/dev/null || skip "lintian is not installed"

arch=$(dpkg --print-architecture)
main="$packages/aging-reset_${version}_$arch.deb"
gui="$packages/aging-reset-gui_${version}_$arch.deb"
expected=("$main")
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
contents=$(dpkg-deb --contents "$main" | awk '{print $6}')
for path in ./usr/bin/aging-reset ./usr/lib/aging-reset/libcorvane.so.1 ./usr/share/man/man1/aging-reset.1.gz \
  ./usr/share/doc/aging-reset/copyright ./usr/share/doc/aging-reset/changelog.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "aging-reset lacks $path"
done
grep -q 'test-runtimes\|/libcorvane.so$' <<<"$contents" && fail "aging-reset holds a test runtime or a link-time name"
changelog_top=$(dpkg-deb --fsys-tarfile "$main" | tar -xO ./usr/share/doc/aging-reset/changelog.gz | gzip -dc | head -1)
[ "$changelog_top" = "aging-reset ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not begin with this version: $changelog_top"
dpkg-deb --ctrl-tarfile "$main" | tar -t | grep -qE 'post(inst|rm)$' && fail "aging-reset has maintainer scripts"

if [ "$with_gui" = 1 ]; then
  gui_depends=$(field "$gui" Depends)
  grep -qE "(^|, )aging-reset \(= $version\)(,|$)" <<<"$gui_depends" ||
    fail "aging-reset-gui does not depend on aging-reset (= $version): $gui_depends"
  depended_on "$gui_depends" | grep -q '^libfltk' || fail "aging-reset-gui does not depend on FLTK: $gui_depends"
fi

report=$(lintian -I --tag-display-limit 0 "${expected[@]}" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$report" ] && echo "$report"
grep -q '^E:' <<<"$report" && fail "lintian reports errors"
grep -q ' hardening-' <<<"$report" && fail "lintian reports missing hardening"
exit 0
