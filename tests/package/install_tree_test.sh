#!/usr/bin/env bash
# The install tree: exactly the program, its private runtime (and plug-in),
# its systemd units, the tools for the administrator, the manual pages and the documents,
# the README showing the examples as shipped; the program and the tools run
# from there, the program on the runtime beside it, through its RUNPATH
# alone.
# usage: install_tree_test.sh BUILD_DIR VERSION WITH_GUI
source "$(dirname "$0")/common.sh"
build="$1" version="$2" with_gui="$3"

root="$scratch/root"
stage_install "$build" "$root"

expected="usr/bin/aging-reset
usr/lib/aging-reset/libcorvane.so.1
usr/lib/aging-reset/libcorvane.so.$version
usr/lib/systemd/system/aging-reset.service
usr/lib/systemd/system/aging-reset.timer
usr/share/doc/aging-reset/README.gz
usr/share/doc/aging-reset/changelog.gz
usr/share/doc/aging-reset/copyright
usr/share/doc/aging-reset/examples/aging-reset.crontab
usr/share/doc/aging-reset/examples/override.conf
usr/share/man/man1/aging-reset.1.gz
usr/bin/make-sample-table
usr/bin/dbf-dump
usr/bin/dbf-journal
usr/share/doc/aging-reset-tools/changelog.gz
usr/share/doc/aging-reset-tools/copyright
usr/share/man/man1/make-sample-table.1.gz
usr/share/man/man1/dbf-dump.1.gz
usr/share/man/man1/dbf-journal.1.gz"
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
for file in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/doc/*/changelog.gz "$root"/usr/share/doc/aging-reset/README.gz; do
  gzip -t "$file" || fail "${file#"$root"/} is not a gzip file"
done
# The README for the installed system shows the examples as shipped.
gzip -dc "$root/usr/share/doc/aging-reset/README.gz" >"$scratch/README"
for file in "$root"/usr/share/doc/aging-reset/examples/*; do
  shows_example "$file" "$scratch/README" || fail "the installed README does not show $(basename "$file") as shipped"
done
# The installed tools make the drives and read the table back.
expect_same_job "$build/aging-reset" "$program" "$root/usr/bin/make-sample-table"
"$root/usr/bin/dbf-dump" "$scratch/other-drive/Quor/Data/VIDF06.DBF" | grep '^records: 12$' >/dev/null ||
  fail "the installed dbf-dump does not read the table"
