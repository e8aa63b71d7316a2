#!/usr/bin/env bash
# Start, wait for Done, Next, view the configuration, check the values the simulated router
# holds, Finish, OK, Exit: the wizard must end with status 0.
# Usage: view-configuration.sh WIZARD SIM headless|window [SCREENSHOT_DIR]
set -euo pipefail
wizard="$1" sim="$2" mode="$3" shots="${4:-}"

source "$(dirname "$0")/../support/sim-run.sh"
start_sim "$sim" "$work/router" --exit-after 170 --line-up-after 1 \
  --set S50=0 --set S51=5552345001 --set S53=5552345002 --set S56=1 --set S57=1 --set S71=8

cat >"$work/view.script" <<'SCRIPT'
expect-page "Welcome to the Corvane Setup Wizard!"
# Start becomes available once the welcome page is up.
wait-until-enabled "Start" 5
click "Start"
wait-until-enabled "Next >" 120
click "Next >"
expect-page "Please select one of the following options."
click "View the Corvane Configuration"
click "Next >"
expect-page "Corvane Configuration"
expect-text 1070 "AT&T Point-To-Point"
expect-text 1066 "ISDN B Channel 1 - Enabled"
expect-text 1068 "5552345001"
expect-text 1067 "ISDN B Channel 2 - Enabled"
expect-text 1069 "5552345002"
expect-text 1092 "Enabled"
expect-text 1094 "Disabled"
expect-text 1116 "Internet Access (MP+)"
click "Finish"
wait-for-window "View Configuration Completed" 5
answer "OK"
expect-page "Please select one of the following options."
click "Exit"
SCRIPT

run_wizard "$wizard" "$work/view.script" "$mode" "$shots"

grep -q 'Corvane Configuration' "$work/transcript" || { echo "the view page never showed"; exit 1; }
if [ "$mode" = window ]; then
  shot=$(ls "$shots" | grep -i 'Corvane_Configuration' | head -n 1 || true)
  [ -n "$shot" ] || { echo "no screenshot of the view page in $shots"; ls "$shots"; exit 1; }
  size=$(stat -c %s "$shots/$shot")
  [ "$size" -gt 2000 ] || { echo "the screenshot $shot is empty"; exit 1; }
  echo "screenshot: $shots/$shot"
fi
