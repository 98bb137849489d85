#!/usr/bin/env bash
# A manual page renders without a warning, its sections stand in the
# order of man-pages(7), and the example files it shows are the files
# shipped, line for line.
# usage: man_page_test.sh MAN_PAGE [EXAMPLE_FILE...]
source "$(dirname "$0")/common.sh"
page="$1"
shift
command -v man >/dev/null || skip "man is not installed"

rendered="$scratch/rendered"
# Not to a terminal, man gives plain text.
MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/warnings" >"$rendered"
[ -s "$scratch/warnings" ] && fail "man warns:
$(cat "$scratch/warnings")"
grep -q '^NAME$' "$rendered" || fail "no NAME section in:
$(head "$rendered")"
awk 'length > 80 { bad = 1; print "line over 80 columns: " $0 > "/dev/stderr" } END { exit bad }' "$rendered" ||
  fail "the page does not fit 80 columns"

# The sections the page has, each where man-pages(7) puts it.
order="NAME SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS EXIT_STATUS RETURN_VALUE ERRORS ENVIRONMENT FILES
ATTRIBUTES VERSIONS STANDARDS HISTORY NOTES CAVEATS BUGS EXAMPLES AUTHORS REPORTING_BUGS COPYRIGHT SEE_ALSO"
sections=$(sed -n 's/^\.SH //p' "$page" | tr -d '"' | tr ' ' '_')
last=0
for section in $sections; do
  place=$(tr " " "\n" <<<"$order" | grep -nx -- "$section" | cut -d: -f1 || true)
  [ -n "$place" ] || fail "section $section is none of man-pages(7)"
  [ "$place" -gt "$last" ] || fail "section $section stands out of the order of man-pages(7): $(echo $sections)"
  last=$place
done
grep -qx 'REPORTING_BUGS' <<<"$(tr ' ' '\n' <<<"$sections")" || fail "no REPORTING BUGS section"

for file in "$@"; do
  shows_example "$file" "$rendered" || fail "the page does not show $(basename "$file") as shipped"
done
