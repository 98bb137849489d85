#!/usr/bin/env bash
# The install tree: exactly the program, its private runtime (and plug-in),
# the manual page and the documents; the program runs from there on the
# runtime beside it, through its RUNPATH alone.
# usage: install_tree_test.sh BUILD_DIR MAKE_SAMPLE_TABLE VERSION WITH_GUI
source "$(dirname "$0")/common.sh"
build="$1" maker="$2" version="$3" with_gui="$4"

root="$scratch/root"
stage_install "$build" "$root"

expected="usr/bin/aging-reset
usr/lib/aging-reset/libcorvane.so.1
usr/lib/aging-reset/libcorvane.so.$version
usr/share/doc/aging-reset/README.md
usr/share/doc/aging-reset/changelog.gz
usr/share/doc/aging-reset/copyright
usr/share/doc/aging-reset/examples/aging-reset.crontab
usr/share/doc/aging-reset/examples/aging-reset.service
usr/share/doc/aging-reset/examples/aging-reset.timer
usr/share/man/man1/aging-reset.1.gz"
if [ "$with_gui" = 1 ]; then
  expected+="
usr/lib/aging-reset/libcorvane-graphical.so
usr/share/doc/aging-reset-gui/changelog.gz
usr/share/doc/aging-reset-gui/copyright"
fi
listing=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
[ "$listing" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "installed files differ:
$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$listing"))"

program="$root/usr/bin/aging-reset"
runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib/aging-reset' ] || fail "RUNPATH is '$runpath'"
[ "$(readlink "$root/usr/lib/aging-reset/libcorvane.so.1")" = "libcorvane.so.$version" ] ||
  fail "libcorvane.so.1 does not name the runtime beside it"

loaded=$(env -u LD_LIBRARY_PATH LD_TRACE_LOADED_OBJECTS=1 "$program" | sed -n 's/^\s*libcorvane.so.1 => \(\S*\) .*/\1/p')
[ "$(realpath "$loaded")" = "$(realpath "$root/usr/lib/aging-reset/libcorvane.so.$version")" ] ||
  fail "the installed program loads '$loaded'"

[ "$("$program" --version | head -1)" = "aging-reset $version" ] || fail "--version answers: $("$program" --version)"
for file in usr/share/man/man1/aging-reset.1.gz usr/share/doc/aging-reset/changelog.gz; do
  gzip -t "$root/$file" || fail "$file is not a gzip file"
done
expect_same_job "$build/aging-reset" "$program" "$maker"
