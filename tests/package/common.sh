# Helpers shared by the package tests: failing with a message, a scratch
# directory removed on exit, an install tree, an example shown in a text,
# and sample data drives.
set -euo pipefail

# Tells ctest the test did not apply here.
readonly kSkipped=77

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip() {
  echo "SKIPPED: $*"
  exit "$kSkipped"
}

# A scratch directory for this test, removed when it ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# stage_install BUILD_DIR DESTDIR: the project installed as a package would
# lay it out, under /usr inside DESTDIR.
stage_install() {
  DESTDIR="$2" cmake --install "$1" --prefix /usr >/dev/null
}

# shows_example EXAMPLE_FILE TEXT_FILE: the example, but for its comments,
# stands in the text line for line, as an indented block.
shows_example() {
  python3 - "$1" "$2" <<'PY'
import sys
wanted = [line.strip() for line in open(sys.argv[1]) if not line.startswith("#")]
text = [line.strip() for line in open(sys.argv[2])]
sys.exit(0 if any(text[i:i + len(wanted)] == wanted for i in range(len(text))) else 1)
PY
}

# make_drive MAKE_SAMPLE_TABLE DIR: a sample drive C: at DIR.
make_drive() {
  "$1" "$2" >/dev/null
}

# run_job PROGRAM DRIVE: the program on that drive, run from the drive's
# root with nothing of ours steering which runtime it loads.
run_job() {
  (cd "$2" && env -u LD_LIBRARY_PATH CORVANE_DRIVE_C="$2" CORVANE_CONSOLE=none "$1" </dev/null)
}

# expect_same_job BUILT_PROGRAM OTHER_PROGRAM MAKE_SAMPLE_TABLE: both
# programs run on identical sample drives, ending alike and leaving the
# same table, and that table differs from the sample.
expect_same_job() {
  local built="$1" other="$2" maker="$3"
  make_drive "$maker" "$scratch/built-drive"
  make_drive "$maker" "$scratch/other-drive"
  local table=Quor/Data/VIDF06.DBF
  cp "$scratch/built-drive/$table" "$scratch/sample.dbf"
  run_job "$built" "$scratch/built-drive" || fail "the built program ended with $?"
  local output
  output=$(run_job "$other" "$scratch/other-drive" 2>&1) || fail "$other ended with $?: $output"
  [ -z "$output" ] || fail "$other wrote: $output"
  cmp -s "$scratch/built-drive/$table" "$scratch/sample.dbf" && fail "the job left the sample table as it was"
  cmp "$scratch/built-drive/$table" "$scratch/other-drive/$table" || fail "$other left another table than the built program"
}
