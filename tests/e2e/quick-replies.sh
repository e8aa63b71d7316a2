#!/usr/bin/env bash
# The example script (search, full read, view page) against corvane-sim on a paced line at
# 115200 bit/s, once waiting for the silence after every reply and once with quick replies: both
# runs must send the same command lines in the same order and show the same page texts.
# Usage: quick-replies.sh WIZARD SIM
set -euo pipefail
wizard="$1" sim="$2"

source "$(dirname "$0")/../support/sim-run.sh"

# The example of the README: the view page shows the simulated router's factory settings.
script="$(dirname "$0")/../../examples/view-configuration.script"

run() {
  local mode="$1"
  rm -f "$work/router"
  # The line is up from the start, so that the number of line-status polls does not depend on
  # how fast the search gets there.
  start_sim "$sim" "$work/router" --exit-after 170 --line-up-after 0 --pace --log "$work/$mode.log"
  local status=0 start
  start=$(date +%s%N)
  "$wizard" "--$mode" --no-system-ports --port "$work/router" --headless --script "$script" \
    --transcript "$work/$mode.transcript" || status=$?
  echo "--$mode: $(( ($(date +%s%N) - start) / 1000000 )) ms from start to exit"
  stop_sim
  [ "$status" -eq 0 ] || { echo "--$mode: corvane-wizard ended with $status"; cat "$work/$mode.transcript"; exit 1; }
  awk '$2 == "cmd" { $1 = ""; print }' "$work/$mode.log" >"$work/$mode.commands"
}

run no-quick
run quick

lines=$(wc -l <"$work/quick.commands")
[ "$lines" -gt 44 ] || { echo "only $lines command lines were logged"; cat "$work/quick.commands"; exit 1; }
diff -u "$work/no-quick.commands" "$work/quick.commands" || { echo "the command lines differ"; exit 1; }
diff -u "$work/no-quick.transcript" "$work/quick.transcript" || { echo "the transcripts differ"; exit 1; }
echo "same $lines command lines and the same transcript in both modes"
