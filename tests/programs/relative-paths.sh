#!/usr/bin/env bash
# Started from a directory that does not lead to the program (so the frame changes the working
# directory), every relative path the user gives must still name what it named at the start:
# the port (a link made there by corvane-sim --link), the script, the transcript, the
# screenshots folder and CORVANE_SETTINGS. A screenshots folder that cannot be made is bad usage.
# Usage: relative-paths.sh WIZARD SIM
set -euo pipefail
wizard="$1" sim="$2"

source "$(dirname "$0")/../support/sim-run.sh"
case "$(dirname "$wizard")" in
  "$work"*) echo "the start directory must not lead to the program"; exit 1 ;;
esac
cd "$work"
start_sim "$sim" simlink --exit-after 170 --line-up-after 1 \
  --set S50=0 --set S51=5552345001 --set S53=5552345002 --set S56=1 --set S57=1 --set S71=8

# Add Modem starts the program this settings file names: it shows that the file was read.
printf '[System]\nModemSetup=/bin/true relative-settings-read\n' >settings.ini
mkdir run
cat >run/view.script <<'SCRIPT'
wait-until-enabled "Start" 5
click "Start"
wait-until-enabled "Next >" 120
click "Next >"
click "View the Corvane Configuration"
click "Next >"
expect-page "Corvane Configuration"
expect-text 1068 "5552345001"
click "Finish"
wait-for-window "View Configuration Completed" 5
click "Add Modem"
SCRIPT

export QT_QPA_PLATFORM=offscreen
status=0
CORVANE_SETTINGS=settings.ini "$wizard" --no-system-ports --port simlink --script run/view.script \
  --transcript run/transcript --screenshots run/shots 2>stderr || status=$?
cat run/transcript 2>/dev/null || true
cat stderr
[ "$status" -eq 0 ] || { echo "corvane-wizard ended with $status"; exit 1; }
grep -q '^page "Corvane Configuration"' run/transcript || { echo "the view page never showed"; exit 1; }
grep -q 'start "/bin/true relative-settings-read"' run/transcript ||
  { echo "the relative settings file was not read"; exit 1; }
ls run/shots/*Corvane_Configuration*.png >/dev/null || { echo "no screenshot in run/shots"; exit 1; }

# A folder that cannot be made (a file stands in its way) is bad usage, found before the run.
touch blocker
status=0
"$wizard" --no-system-ports --script run/view.script --screenshots blocker/shots 2>stderr || status=$?
[ "$status" -eq 2 ] || { echo "an unusable screenshots folder gave status $status"; cat stderr; exit 1; }
grep -q "cannot write screenshots into $work/blocker/shots" stderr || { cat stderr; exit 1; }
# A shot that cannot be written later (its folder has gone) is noted and fails the run.
mkdir late
cat >late/search.script <<'SCRIPT'
wait-until-enabled "Start" 5
wait 3
click "Start"
wait-until-enabled "Next >" 120
click "Next >"
expect-page "Please select one of the following options."
click "Exit"
SCRIPT
status=0
"$wizard" --no-system-ports --port simlink --script late/search.script --transcript late/transcript \
  --screenshots late/shots 2>stderr &
wizardPid=$!
for _ in $(seq 30); do ls late/shots/001-*.png >/dev/null 2>&1 && break; sleep 0.1; done
rm -rf late/shots && touch late/shots
wait "$wizardPid" || status=$?
cat late/transcript
[ "$status" -eq 1 ] || { echo "a screenshot that was not written gave status $status"; cat stderr; exit 1; }
grep -q "^cannot write the screenshot $work/late/shots/002-" late/transcript || { echo "no note of the lost shot"; exit 1; }
echo "relative paths hold"
