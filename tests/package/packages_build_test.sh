#!/usr/bin/env bash
# What scripts/build-packages builds: the "packages" preset configures
# without GoogleTest, and its build holds no test, test runtime or
# benchmark, only what the packages carry.
# usage: packages_build_test.sh SOURCE_DIR
source "$(dirname "$0")/common.sh"
source_dir="$1"

build="$scratch/build"
(cd "$source_dir" && cmake --preset packages -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/configure.log" 2>&1) ||
  fail "the packages preset does not configure without GoogleTest: $(tail -20 "$scratch/configure.log")"
steps=$(cmake --build "$build" -- -n | grep -E '^\[[0-9]+/[0-9]+\]')
[ -n "$steps" ] || fail "the packages build has nothing to build"
unwanted=$(grep -E ' (tests|bench|fuzz|test-runtimes)/|gtest|posing|without_marker|corvane_static' <<<"$steps" || true)
[ -z "$unwanted" ] || fail "the packages build builds more than the packages hold:
$unwanted"
for wanted in 'Linking CXX executable aging-reset$' 'Linking CXX shared library lib/libcorvane' \
  'Linking CXX executable tools/make-sample-table$' 'Linking CXX executable tools/dbf-dump$'; do
  grep -qE "$wanted" <<<"$steps" || fail "the packages build does not build what matches '$wanted'"
done
echo "the packages build: $(wc -l <<<"$steps") steps"
