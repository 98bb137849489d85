#!/usr/bin/env bash
# A journal left by a run on Linux (the native build, killed with its third
# write to the table) beside the very table, in the wine prefix's
# C:\Quor\Data: the Windows run cannot match it to the table's identity, so
# it refuses it with the advice and touches neither file (exit code 1); then
# the zip's dbf-journal.exe apply --ignore-identity puts it to the table,
# which is the sample again, and the next run does the job.
# usage: linux_journal_test.sh NATIVE_BUILD_DIR
source "$(dirname "$0")/common.sh"
native="$1"
native_program="$native/aging-reset" shim="$native/tests/crash/libcorvane_fault_shim.so"
[ -x "$native_program" ] && [ -f "$shim" ] ||
  fail "the native build in $native lacks aging-reset or the crash tests' fault shim: build the release preset first"

sample_table 100000
journal="$table-journal"

# Which counted call is the third write to the table, from a traced run on a copy.
mkdir -p "$scratch/linux/Quor/Data"
cp "$scratch/sample.dbf" "$scratch/linux/Quor/Data/VIDF06.DBF"
(cd "$scratch" && env -u LD_LIBRARY_PATH LD_PRELOAD="$shim" CORVANE_FAULT_TRACE="$scratch/trace" \
  CORVANE_DRIVE_C="$scratch/linux" CORVANE_CONSOLE=none "$native_program" </dev/null) ||
  fail "the traced Linux run ended with $?"
kill_at=$(awk -v t="$scratch/linux/Quor/Data/VIDF06.DBF" '$2 == "pwrite" && $3 == t && ++n == 3 { print $1; exit }' \
  "$scratch/trace")
[ -n "$kill_at" ] || fail "the traced Linux run made fewer than three writes to the table"

# (The shell's notice of the kill goes with the run's standard error.)
{ (cd "$scratch" && env -u LD_LIBRARY_PATH LD_PRELOAD="$shim" CORVANE_FAULT_KILL_AT="$kill_at" \
  CORVANE_DRIVE_C="$WINEPREFIX/drive_c" CORVANE_CONSOLE=none "$native_program" </dev/null); } 2>"$scratch/killed" &&
  fail "the Linux run was not killed"
[ -e "$journal" ] || fail "the killed Linux run left no journal"
cmp -s "$table" "$scratch/sample.dbf" && fail "the killed Linux run left the table as it was: nothing to put back"
cp "$table" "$scratch/half.dbf"
cp "$journal" "$scratch/journal"

run_job
[ "$status" -eq 1 ] || fail "aging-reset.exe ended with $status on a Linux journal: $(cat "$scratch/err")"
for text in "was not made for the table" "neither file was touched" \
  "dbf-journal apply --ignore-identity C:\\Quor\\Data\\VIDF06.DBF-journal"; do
  grep -qiF -- "$text" "$scratch/err" || fail "the refusal lacks '$text': $(cat "$scratch/err")"
done
cmp -s "$table" "$scratch/half.dbf" || fail "the refused run changed the table"
cmp -s "$journal" "$scratch/journal" || fail "the refused run changed the journal"
rm -f "$work"/KVTERROR.*

in_wine "$delivered/dbf-journal.exe" apply --ignore-identity 'C:\Quor\Data\VIDF06.DBF-journal' \
  'C:\Quor\Data\VIDF06.DBF' >"$scratch/applied" 2>&1 || fail "dbf-journal.exe apply ended with $?: $(cat "$scratch/applied")"
cmp "$table" "$scratch/sample.dbf" || fail "the journal put back is not the sample"
[ ! -e "$journal" ] || fail "dbf-journal.exe apply left the journal"

run_job
[ "$status" -eq 0 ] || fail "the run after the journal was put back ended with $status: $(cat "$scratch/err")"
expect_reset "$scratch/sample.dbf" "$table"
echo "a Linux journal: refused on Windows with the advice, put back with dbf-journal.exe apply --ignore-identity"
