# Helpers shared by the whole-program tests under wine: failing with a
# message, a scratch directory, the Windows zip unzipped as a user unzips
# it, the tests' own C:\Quor\Data in the wine prefix, Windows programs run
# with no input and a time limit, and the dBASE cross-check. ctest gives the
# paths in the environment (tests/windows/CMakeLists.txt); the wine prefix is
# the one in WINEPREFIX, else the build's own.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

readonly python=/usr/bin/python3
# Wine hands the environment on: nothing of a caller's steers the programs.
unset CORVANE_CONSOLE "${!CORVANE_DRIVE_@}"
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$DEFAULT_WINEPREFIX}
[ -d "$WINEPREFIX/drive_c" ] || fail "no wine prefix at $WINEPREFIX (the test Windows.WinePrefix makes it)"

scratch=$(mktemp -d)
work="$scratch/work"  # the programs' working directory: the error logs go here
mkdir "$work"

# C:\Quor of the prefix is the tests' own, marked so: a prefix whose
# C:\Quor holds someone's tables is never touched.
quor="$WINEPREFIX/drive_c/Quor"
data="$quor/Data"
table="$data/VIDF06.DBF"
readonly quor_mark="$quor/.made-by-aging-reset-tests"
[ ! -e "$quor" ] || [ -e "$quor_mark" ] ||
  fail "$quor is not the tests' own: run the tests with a WINEPREFIX of their own"
rm -rf "$quor"
mkdir -p "$data"
touch "$quor_mark"
trap 'rm -rf "$scratch" "$quor"' EXIT

# The delivery, as a user unzips it.
"$python" -m zipfile -e "$WINDOWS_ZIP" "$scratch/zip"
delivered=$(echo "$scratch"/zip/aging-reset-*)
[ -f "$delivered/aging-reset.exe" ] || fail "the zip holds no folder with aging-reset.exe"

# windows_path PATH: a Linux path as the Windows programs see it, on Z:.
windows_path() {
  local path="Z:$1"
  echo "${path//\//\\}"
}

# in_wine PROGRAM [ARGUMENT...]: a Windows program in the working
# directory, with no input, ended if it takes longer than two minutes; the
# exit status is wine's, the low 8 bits of the program's exit code.
in_wine() {
  (cd "$work" && timeout -k 10 120 "$WINE" "$@" </dev/null)
}

# run_job [PROGRAM]: the delivered aging-reset.exe (or another) on
# C:\Quor\Data; its standard output in $scratch/out, standard error in
# $scratch/err, exit status in $status.
run_job() {
  status=0
  in_wine "${1:-$delivered/aging-reset.exe}" >"$scratch/out" 2>"$scratch/err" || status=$?
}

# sample_table RECORDS: C:\Quor\Data\VIDF06.DBF made by the delivered
# make-sample-table.exe, and a copy of it in $scratch/sample.dbf.
sample_table() {
  in_wine "$delivered/make-sample-table.exe" 'C:\' "$1" >"$scratch/made" 2>&1 ||
    fail "make-sample-table.exe ended with $?: $(cat "$scratch/made")"
  cp "$table" "$scratch/sample.dbf"
}

# expect_reset BEFORE AFTER: python3-dbfread reads AFTER as the job leaves
# BEFORE: every live record with a negative UNITS set to 0 and its aging
# columns 0, every other field and every deleted record as it was; the
# header is BEFORE's but for the date of the last update.
expect_reset() {
  "$python" - "$1" "$2" <<'PY' || fail "the table is not what the job makes of the sample"
import dbfread, sys
before, after = (dbfread.DBF(path, load=True) for path in sys.argv[1:])
aging = ('CURRENT', 'THIRTY', 'SIXTY', 'NINETY', 'ONE_TWENT')
assert any(r['UNITS'] < 0 for r in before.records), 'the sample has no negative UNITS'
assert after.deleted == before.deleted, 'deleted records changed'
assert len(after.records) == len(before.records), 'live records lost or added'
for was, now in zip(before.records, after.records):
    wanted = dict(was, UNITS=max(was['UNITS'], 0), **{name: 0 for name in aging})
    assert dict(now) == wanted, f'{dict(now)} where {wanted} was wanted'
old, new = (open(path, 'rb').read() for path in sys.argv[1:])
assert len(new) == len(old), 'the file changed its size'
header = int.from_bytes(old[8:10], 'little')
assert new[:1] + new[4:header] == old[:1] + old[4:header], 'the header changed beyond its date'
PY
}

# expect_logged NAME TEXT...: the error log NAME in the working directory
# holds each TEXT on one of its lines.
expect_logged() {
  local log="$work/$1" text
  shift
  [ -f "$log" ] || fail "no error log $1; the working directory holds: $(ls -A "$work"); stderr: $(cat "$scratch/err")"
  for text in "$@"; do
    tr -d '\r' <"$log" | grep -qF -- "$text" || fail "the log $log lacks '$text':
$(cat "$log")"
  done
}
