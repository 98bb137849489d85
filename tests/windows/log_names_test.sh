#!/usr/bin/env bash
# A KVTERROR.LOG that cannot be opened for writing alone is left as it is,
# and the log goes to KVTERROR.001: one that another process holds open
# (share mode 0), one made read-only with attrib +r (the tests run as root
# under wine, as an administrator would), a folder. The error is a table
# that is not there.
source "$(dirname "$0")/common.sh"

readonly kept="a log of an earlier run"$'\r'

expect_next_name() {
  local case="$1"
  [ "$status" -eq 1 ] || fail "$case: aging-reset.exe ended with $status: $(cat "$scratch/err")"
  expect_logged KVTERROR.001 "oError:osCode       : 2"
  grep -qF "KVTERROR.001" "$scratch/err" || fail "$case: standard error does not name KVTERROR.001: $(cat "$scratch/err")"
  [ ! -e "$work/KVTERROR.002" ] || fail "$case: a second log was written"
  echo "$case: the log went to KVTERROR.001"
}

# Held by another process.
echo "$kept" >"$work/KVTERROR.LOG"
coproc holder { exec "$WINE" "$HOLD_FILE" "$(windows_path "$work/KVTERROR.LOG")" 2>&1; }
read -r -t 60 ready <&"${holder[0]}" || true
[ "${ready%$'\r'}" = holding ] || fail "hold-file did not hold the log: $ready"
run_job
exec {holder[1]}>&-
wait "$holder_PID" || fail "hold-file ended with $?"
expect_next_name "a held log"
[ "$(cat "$work/KVTERROR.LOG")" = "$kept" ] || fail "the held log was changed"

# Read-only.
rm "$work/KVTERROR.001"
in_wine attrib +r "$(windows_path "$work/KVTERROR.LOG")" || fail "attrib +r ended with $?"
run_job
expect_next_name "a read-only log"
[ "$(cat "$work/KVTERROR.LOG")" = "$kept" ] || fail "the read-only log was changed"

# A folder.
rm -rf "$work"/KVTERROR.*
mkdir "$work/KVTERROR.LOG"
run_job
expect_next_name "a folder named KVTERROR.LOG"
[ -z "$(ls -A "$work/KVTERROR.LOG")" ] || fail "something was written into the folder"
