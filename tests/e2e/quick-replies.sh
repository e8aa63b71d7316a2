#!/usr/bin/env bash
# The search, the full read and the view page against corvane-sim on a paced line at 115200
# bit/s, once waiting for the silence after every reply and once with quick replies: both runs
# must send the same command lines in the same order and show the same page texts.
# Usage: quick-replies.sh WIZARD SIM
set -euo pipefail
wizard="$1" sim="$2"

source "$(dirname "$0")/../support/sim-run.sh"

cat >"$work/view.script" <<'SCRIPT'
expect-page "Welcome to the Corvane Setup Wizard!"
wait-until-enabled "Start" 5
click "Start"
wait-until-enabled "Next >" 120
click "Next >"
expect-page "Please select one of the following options."
click "View the Corvane Configuration"
click "Next >"
expect-page "Corvane Configuration"
expect-text 1070 "AT&T Point-To-Point"
expect-text 1068 "5552345001"
expect-text 1069 "5552345002"
expect-text 1116 "Internet Access (MP+)"
click "Cancel"
expect-page "Please select one of the following options."
click "Exit"
SCRIPT

run() {
  local mode="$1"
  rm -f "$work/router"
  # The line is up from the start, so that the number of line-status polls does not depend on
  # how fast the search gets there.
  start_sim "$sim" "$work/router" --exit-after 170 --line-up-after 0 --pace --log "$work/$mode.log" \
    --set S50=0 --set S51=5552345001 --set S53=5552345002 --set S56=1 --set S57=1 --set S71=8
  local status=0 start
  start=$(date +%s%N)
  "$wizard" "--$mode" --no-system-ports --port "$work/router" --headless --script "$work/view.script" \
    --transcript "$work/$mode.transcript" || status=$?
  echo "--$mode: $(( ($(date +%s%N) - start) / 1000000 )) ms from start to exit"
  kill "$simPid" 2>/dev/null || true
  wait "$simPid" 2>/dev/null || true
  simPid=""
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
