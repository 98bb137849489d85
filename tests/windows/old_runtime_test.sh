#!/usr/bin/env bash
# A Windows parent reads the exit code with GetExitCodeProcess: 999, whole,
# when the runtime beside the program is the test runtime posing as 1.81;
# nothing of the program runs (no output, no log, the table untouched). The
# same parent reads 0 from the zip's own folder. A runtime without the
# version marker never lets the program run: Windows' loader refuses the
# program (0xC0000139); wine binds the missing entry to a stub that ends the
# process when called (0x80000100), and the version test calls it first.
# usage: old_runtime_test.sh RUNTIME_1_81_DLL RUNTIME_WITHOUT_MARKER_DLL
source "$(dirname "$0")/common.sh"
old_runtime="$1"
unmarked_runtime="$2"

sample_table 12
old="$scratch/old"
cp -r "$delivered" "$old"
cp "$old_runtime" "$old/libcorvane.dll"

code=$(in_wine "$EXIT_CODE_OF" "$(windows_path "$old/aging-reset.exe")" 2>"$scratch/err") ||
  fail "exit-code-of ended with $?: $(cat "$scratch/err")"
[ "${code%$'\r'}" = 999 ] || fail "the parent read '$code' with the 1.81 runtime, not 999"
[ ! -s "$scratch/err" ] || fail "the program said: $(cat "$scratch/err")"
[ -z "$(ls -A "$work")" ] || fail "the program left: $(ls -A "$work")"
cmp -s "$table" "$scratch/sample.dbf" || fail "the program touched the table"

unmarked="$scratch/unmarked"
cp -r "$delivered" "$unmarked"
cp "$unmarked_runtime" "$unmarked/libcorvane.dll"
code=$(in_wine "$EXIT_CODE_OF" "$(windows_path "$unmarked/aging-reset.exe")" 2>"$scratch/err") ||
  fail "exit-code-of ended with $?: $(cat "$scratch/err")"
# The parent's line is the last: wine's own notice of the stub comes before it.
unmarked_code="$(printf '%s\n' "$code" | tail -n 1)"
unmarked_code="${unmarked_code%$'\r'}"
case "$unmarked_code" in
  0 | 1 | 999 | '') fail "the parent read '$unmarked_code' with a runtime without the marker" ;;
esac
[ -z "$(ls -A "$work")" ] || fail "the program without its runtime's marker left: $(ls -A "$work")"
cmp -s "$table" "$scratch/sample.dbf" || fail "the program without its runtime's marker touched the table"

code=$(in_wine "$EXIT_CODE_OF" "$(windows_path "$delivered/aging-reset.exe")" 2>"$scratch/err") ||
  fail "exit-code-of ended with $?: $(cat "$scratch/err")"
[ "${code%$'\r'}" = 0 ] || fail "the parent read '$code' with the zip's runtime, not 0: $(cat "$scratch/err")"
echo "GetExitCodeProcess: 999 with the 1.81 runtime, $unmarked_code without the marker, 0 with the zip's"
