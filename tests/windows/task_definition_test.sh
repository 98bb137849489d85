#!/usr/bin/env bash
# The zip's task definition is one the Task Scheduler takes: schtasks
# /create /xml, as README.txt says, registers it (wine's schtasks refuses a
# definition with an element it does not know), and /delete removes it.
source "$(dirname "$0")/common.sh"

readonly task="aging-reset nightly (a test)"
trap 'in_wine schtasks /delete /f /tn "$task" >/dev/null 2>&1 || true; rm -rf "$scratch" "$quor"' EXIT
# A new wine prefix does not start its Task Scheduler service by itself
# (schtasks: SCHED_E_SERVICE_NOT_RUNNING), and the service database stays
# locked while the prefix's services start: the service is started here,
# tried again for a while; wine's net ends with 1 both for that and for a
# service already running, so the task's creation says when it is up.
created=false
for _ in $(seq 20); do
  in_wine net start schedule >/dev/null 2>&1 || true
  if in_wine schtasks /create /tn "$task" /xml "$(windows_path "$delivered/aging-reset-nightly.xml")" >"$scratch/out" 2>&1; then
    created=true
    break
  fi
  sleep 1
done
$created || fail "schtasks /create /xml refused the task definition: $(cat "$scratch/out")"
[ -f "$WINEPREFIX/drive_c/windows/system32/tasks/$task" ] || fail "schtasks did not register the task"
in_wine schtasks /delete /f /tn "$task" >"$scratch/out" 2>&1 || fail "schtasks /delete ended with $?: $(cat "$scratch/out")"
echo "schtasks /create /xml took the zip's task definition"
