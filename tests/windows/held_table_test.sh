#!/usr/bin/env bash
# A second Windows process holds the table (share mode 0): the run fails at
# once with the sharing violation, 32: exit code 1, the log with the code and
# the table's text, the table untouched. Once the other process lets go,
# the next run does the job.
source "$(dirname "$0")/common.sh"

sample_table 12
coproc holder { exec "$WINE" "$HOLD_FILE" 'C:\Quor\Data\VIDF06.DBF' 2>&1; }
read -r -t 60 ready <&"${holder[0]}" || true
[ "${ready%$'\r'}" = holding ] || fail "hold-file did not hold the table: $ready"

run_job
exec {holder[1]}>&-
wait "$holder_PID" || fail "hold-file ended with $?"

[ "$status" -eq 1 ] || fail "aging-reset.exe ended with $status while the table was held: $(cat "$scratch/err")"
expect_logged KVTERROR.LOG "oError:genCode      : 21" "oError:osCode       : 32" \
  "oError:cargo        : {The table is in use by another program and cannot be opened for exclusive use, 32, Sharing violation}"
grep -qF "Operating system error : 32" "$scratch/err" || fail "standard error does not name code 32: $(cat "$scratch/err")"
cmp -s "$table" "$scratch/sample.dbf" || fail "the held table was changed"

rm "$work/KVTERROR.LOG"
run_job
[ "$status" -eq 0 ] || fail "aging-reset.exe ended with $status once the table was let go: $(cat "$scratch/err")"
expect_reset "$scratch/sample.dbf" "$table"
echo "a held table: exit 1 with code 32 logged; let go, the next run does the job"
