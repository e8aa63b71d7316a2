#!/usr/bin/env bash
# Each manual page renders with man -l and without a groff warning, and lists exactly the
# options its program's --help lists.
# Usage: manual-pages.sh MAN_DIR PROGRAM...
set -euo pipefail
manDir="$1"
shift
status=0
for program in "$@"; do
  name="$(basename "$program")"
  page="$manDir/$name.1"
  warnings="$(groff -man -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
  rendered="$(MANWIDTH=80 man -l "$page" 2>&1)"
  grep -q "^NAME" <<<"$rendered" || { echo "$page does not render: $rendered"; status=1; }
  # The options of --help are on the lines that start with two blanks and --, in the column
  # before the description (one line may name two, "--quick, --no-quick"); those of the page on
  # the .B, .BI or .BR line after each .TP of its OPTIONS section, so that a command's own
  # options, described under COMMANDS, are not taken for the program's.
  helpOptions="$("$program" --help | sed -n 's/^  \(--.*\)$/\1/p' | sed 's/   *.*//' |
                 grep -o -- '--[a-z0-9-]*' | sort -u)"
  pageOptions="$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep '^\.B[IR]\{0,1\} ' |
                 grep -o '\\-\\-[a-z0-9\\-]*' | sed 's/\\-/-/g' | sort -u)"
  if [ "$helpOptions" != "$pageOptions" ]; then
    echo "$name: the options of --help and of the manual page differ (< --help, > page):"
    diff <(echo "$helpOptions") <(echo "$pageOptions") || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "every page renders and lists the options of --help"
exit $status
