#!/usr/bin/env bash
# No program or library, in the build tree or installed, searches for its
# libraries relative to the working directory: every RUNPATH or RPATH entry
# is an absolute path or begins with $ORIGIN. An empty entry, ".", or a
# relative one such as "lib" would let a library planted where the program
# runs (where it writes its error log) be loaded in place of the runtime.
# usage: runpaths_test.sh BUILD_DIR
source "$(dirname "$0")/common.sh"
build="$1"

root="$scratch/root"
stage_install "$build" "$root"

checked=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'^\x7fELF' || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -z "$paths" ] && continue
  # Every entry, the empty ones included (a leading, doubled or trailing ":").
  while IFS= read -r entry; do
    case "$entry" in
      /* | '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$file has the search path '$paths', whose entry '$entry' is relative to the working directory" ;;
    esac
  done < <(tr ":" "\n" <<<"$paths")
done < <(find "$build" "$root" -path '*/CMakeFiles' -prune -o -path '*/_CPack_Packages' -prune -o -type f -print0)
[ "$checked" -gt 0 ] || fail "no program or library found in $build"
