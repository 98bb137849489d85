#!/usr/bin/env bash
# The zip's task definition is one the Task Scheduler takes: schtasks
# /create /xml, as README.txt says, registers it (wine's schtasks refuses a
# definition with an element it does not know), and /delete removes it.
source "$(dirname "$0")/common.sh"

readonly task="aging-reset nightly (a test)"
trap 'in_wine schtasks /delete /f /tn "$task" >/dev/null 2>&1 || true; rm -rf "$scratch" "$quor"' EXIT
# A new wine prefix does not start its Task Scheduler service by itself
# (schtasks: SCHED_E_SERVICE_NOT_RUNNING, 0x80041315), and the service
# database stays locked while the prefix's services start: the service is
# started here and the task tried again for a minute. A service that never
# comes up is this machine's wine, not the definition: the test says so and
# is skipped; any other refusal is the definition's and fails it.
# Each wine server that starts starts the prefix's services anew, with
# the service database locked meanwhile: the server is kept up for the
# tries (it ends a minute after its last process; one already up stays).
"${WINE%/*}/wineserver" -p60 2>/dev/null || true
definition="$(windows_path "$delivered/aging-reset-nightly.xml")"
deadline=$((SECONDS + 60))
for (( ; ; )); do
  (cd "$work" && timeout -k 5 20 "$WINE" net start schedule </dev/null >/dev/null 2>&1) || true
  status=0
  (cd "$work" && WINEDEBUG=fixme+schtasks timeout -k 5 30 "$WINE" schtasks /create /tn "$task" /xml "$definition" \
    </dev/null) >"$scratch/out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || break
  # 124: the call itself hung on the service.
  [ "$status" -eq 124 ] || grep -q 80041315 "$scratch/out" ||
    fail "schtasks /create /xml refused the task definition ($status): $(cat "$scratch/out")"
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "SKIPPED: wine's Task Scheduler service did not start in this prefix within a minute"
    exit 77
  fi
  sleep 1
done
[ -f "$WINEPREFIX/drive_c/windows/system32/tasks/$task" ] || fail "schtasks did not register the task"
in_wine schtasks /delete /f /tn "$task" >"$scratch/out" 2>&1 || fail "schtasks /delete ended with $?: $(cat "$scratch/out")"
echo "schtasks /create /xml took the zip's task definition"
