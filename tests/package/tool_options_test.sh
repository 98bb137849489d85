#!/usr/bin/env bash
# The tools of aging-reset-tools on their command lines: --help answers
# wherever it stands, every other option is refused with exit status 2, and
# neither writes anything then; no option is ever taken for a path, and a
# path that begins with '-' follows "--". make-sample-table never writes
# over a table that is there, nor through a symbolic link.
# dbf-journal's one flag, --ignore-identity, takes no value.
# usage: tool_options_test.sh MAKE_SAMPLE_TABLE DBF_DUMP DBF_JOURNAL
source "$(dirname "$0")/common.sh"
maker="$1" dumper="$2" journal_tool="$3"

work="$scratch/work"
mkdir "$work"
cd "$work"
# expect STATUS STREAM TEXT COMMAND...: the command ends with STATUS, its
# STREAM (out or err) begins with TEXT, and it leaves the directory empty.
expect() {
  local status="$1" stream="$2" text="$3" actual=0
  shift 3
  "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || actual=$?
  [ "$actual" = "$status" ] || fail "$* ended with $actual, not $status: $(cat "$scratch/err")"
  [[ "$(cat "$scratch/$stream")" == "$text"* ]] || fail "$* wrote on std$stream: $(cat "$scratch/$stream")"
  [ -z "$(ls -A)" ] || fail "$* left: $(ls -A)"
}

for tool in "$maker" "$dumper" "$journal_tool"; do
  name=$(basename "$tool")
  expect 0 out "usage: $name " "$tool" --help
  expect 0 out "usage: $name " "$tool" trial --help
  for option in -h -x --bogus --help=yes - --version; do
    expect 2 err "$name: unknown option '$option'" "$tool" "$option"
    expect 2 err "$name: unknown option '$option'" "$tool" trial "$option"
  done
  expect 2 err "$name: wrong number of arguments" "$tool"
done
expect 2 err "dbf-dump: unknown option '-\\x1B[2J'" "$dumper" $'-\e[2J'
expect 2 err "make-sample-table: bad record count '12x'" "$maker" trial 12x
expect 2 err "make-sample-table: wrong number of arguments" "$maker" trial 12 13
expect 2 err "dbf-journal: unknown command trial" "$journal_tool" trial
expect 2 err "dbf-journal: wrong number of arguments" "$journal_tool" apply J T extra
expect 2 err "dbf-journal: unknown option '--ignore-identity=yes'" "$journal_tool" apply --ignore-identity=yes J T

# After "--", a path that begins with '-'.
"$maker" -- -trial 3 >/dev/null || fail "make-sample-table -- -trial ended with $?"
table=-trial/Quor/Data/VIDF06.DBF
"$dumper" -- "$table" | grep -x 'records: 3' >/dev/null || fail "dbf-dump -- $table does not show the table"
"$journal_tool" show -- -journal >/dev/null 2>"$scratch/err" && fail "dbf-journal showed a journal that is not there"
grep -q 'cannot open the journal -journal' "$scratch/err" || fail "dbf-journal show -- -journal said: $(cat "$scratch/err")"

# A table that is there stays as it is.
cp -- "$table" "$scratch/before"
"$maker" -- -trial 5 >/dev/null 2>"$scratch/err" && fail "make-sample-table wrote over a table"
grep -q 'VIDF06.DBF: File exists' "$scratch/err" || fail "make-sample-table said: $(cat "$scratch/err")"
cmp -s -- "$table" "$scratch/before" || fail "make-sample-table changed the table that was there"
# So does a file a symbolic link in its place names.
mkdir -p linked/Quor/Data
echo precious >"$scratch/precious"
ln -s "$scratch/precious" linked/Quor/Data/VIDF06.DBF
"$maker" linked >/dev/null 2>&1 && fail "make-sample-table wrote through a symbolic link"
[ "$(cat "$scratch/precious")" = precious ] || fail "make-sample-table wrote into the file a link names"
exit 0
