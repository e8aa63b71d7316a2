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
  # An option of --help is a line that starts with two blanks and --; of the page, a .B or .BI
  # line after .TP that starts with \-\-.
  helpOptions="$("$program" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' | sort -u)"
  pageOptions="$(grep -A1 '^\.TP' "$page" | sed -n 's/^\.BI\{0,1\} "\{0,1\}\(\\-\\-[a-z0-9\\-]*\).*/\1/p' |
                 sed 's/\\-/-/g' | sort -u)"
  if [ "$helpOptions" != "$pageOptions" ]; then
    echo "$name: the options of --help and of the manual page differ (< --help, > page):"
    diff <(echo "$helpOptions") <(echo "$pageOptions") || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "both pages render and list the options of --help"
exit $status
