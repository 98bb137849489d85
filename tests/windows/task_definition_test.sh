#!/usr/bin/env bash
# The zip's task definition is one the Task Scheduler takes: schtasks
# /create /xml, as README.txt says, registers it (wine's schtasks refuses a
# definition with an element it does not know), and /delete removes it.
source "$(dirname "$0")/common.sh"

readonly task="aging-reset nightly (a test)"
trap 'in_wine schtasks /delete /f /tn "$task" >/dev/null 2>&1 || true; rm -rf "$scratch" "$quor"' EXIT
in_wine schtasks /create /tn "$task" /xml "$(windows_path "$delivered/aging-reset-nightly.xml")" >"$scratch/out" 2>&1 ||
  fail "schtasks /create /xml refused the task definition ($?): $(cat "$scratch/out")"
[ -f "$WINEPREFIX/drive_c/windows/system32/tasks/$task" ] || fail "schtasks did not register the task"
in_wine schtasks /delete /f /tn "$task" >"$scratch/out" 2>&1 || fail "schtasks /delete ended with $?: $(cat "$scratch/out")"
echo "schtasks /create /xml took the zip's task definition"
