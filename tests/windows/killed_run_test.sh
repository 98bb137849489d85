#!/usr/bin/env bash
# A run killed midway (ended by force, as taskkill /f or a Task Scheduler's
# End does: the wine process is sent SIGKILL once the journal stands beside
# the table) leaves its journal; the next run puts the table back and does
# the job, and leaves the same table as a run that was never cut off.
source "$(dirname "$0")/common.sh"

readonly records=1000000
sample_table "$records"

# Killed as soon as the journal is in place; the table is then being written.
(cd "$work" && exec "$WINE" "$delivered/aging-reset.exe" </dev/null >"$scratch/out" 2>"$scratch/err") &
job=$!
for ((tries = 0; tries < 6000; tries++)); do
  [ -e "$table-journal" ] && break
  kill -0 "$job" 2>/dev/null || break
  sleep 0.01
done
kill -KILL "$job" 2>/dev/null || true
wait "$job" 2>/dev/null || true
[ -e "$table-journal" ] || fail "no journal beside the table after the kill: the run ended first ($(cat "$scratch/err"))"

run_job
[ "$status" -eq 0 ] || fail "the run after the kill ended with $status: $(cat "$scratch/err")"
[ "$(ls -A "$data")" = VIDF06.DBF ] || fail "the run after the kill left beside the table: $(ls -A "$data")"
mv "$table" "$scratch/recovered.dbf"

cp "$scratch/sample.dbf" "$table"
run_job
[ "$status" -eq 0 ] || fail "the run that was not cut off ended with $status: $(cat "$scratch/err")"
cmp "$scratch/recovered.dbf" "$table" || fail "the table after the kill and the next run differs from one run's"
echo "killed with its journal in place, $records records: the next run left the table of a whole run"
