#!/usr/bin/env bash
# The job from the zip on a sample table that the zip's make-sample-table.exe
# makes in C:\Quor\Data: exit code 0, nothing said, no log, no journal left,
# and python3-dbfread reads the table as the job must leave it.
source "$(dirname "$0")/common.sh"

sample_table 5000
run_job
[ "$status" -eq 0 ] || fail "aging-reset.exe ended with $status: $(cat "$scratch/err")"
[ ! -s "$scratch/out" ] && [ ! -s "$scratch/err" ] || fail "aging-reset.exe said: $(cat "$scratch/out" "$scratch/err")"
expect_reset "$scratch/sample.dbf" "$table"
[ -z "$(ls -A "$work")" ] || fail "the run left in its working directory: $(ls -A "$work")"
[ "$(ls -A "$data")" = VIDF06.DBF ] || fail "the run left beside the table: $(ls -A "$data")"
echo "the job from the zip: exit 0, 5000 records read back right by dbfread"
