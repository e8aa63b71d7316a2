#!/usr/bin/env bash
# Plays a user script headless against corvane-sim on a pseudo-terminal and checks the run:
# status 0, and every LINE (a fixed text, one transcript line or several joined by \n) in the
# transcript.
# Usage: run-script.sh WIZARD SIM SCRIPT "SIM OPTIONS" [LINE...]
set -euo pipefail
wizard="$1" sim="$2" script="$3" simOptions="$4"
shift 4

source "$(dirname "$0")/../support/sim-run.sh"
# shellcheck disable=SC2086 # the options are words
start_sim "$sim" "$work/router" --exit-after 170 $simOptions

status=0
"$wizard" --headless --quick --no-system-ports --port "$work/router" --script "$script" \
  --transcript "$work/transcript" || status=$?
cat "$work/transcript"
[ "$status" -eq 0 ] || { echo "corvane-wizard ended with $status"; exit 1; }
for line in "$@"; do
  expected="$(printf '%b' "$line")"
  if ! python3 -c 'import sys; sys.exit(sys.argv[1] not in open(sys.argv[2]).read())' "$expected" "$work/transcript"; then
    echo "the transcript lacks: $line"; exit 1
  fi
done
