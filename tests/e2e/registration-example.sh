#!/usr/bin/env bash
# examples/register-from-tools.script against corvane-sim's registration service: the wizard must
# end with status 0, the service must hold exactly the one file with the record's 21 rows, and
# the password must appear in neither the transcript, the wizard's dialogue log nor the simulator's
# log, where the dialogue log shows it as ******** after each of the three password prompts.
# Usage: registration-example.sh WIZARD SIM SCRIPT SETTINGS headless|window [SCREENSHOT_DIR]
set -euo pipefail
wizard="$1" sim="$2" script="$3" settings="$4" mode="$5" shots="${6:-}"

source "$(dirname "$0")/../support/sim-run.sh"
mkdir -p "$work/kept"
start_sim "$sim" "$work/router" --exit-after 290 --line-up-after 1 --log "$work/sim.log" --keep-files "$work/kept"
# The demo settings name the registration service corvane-sim answers.
export CORVANE_SETTINGS="$settings"

wizard_options=(--log "$work/dialogue.log")
run_wizard "$wizard" "$script" "$mode" "$shots"
stop_sim

files=$(ls "$work/kept")
[ "$files" = "cv7registration.C7A1234" ] || { echo "the service holds: $files"; exit 1; }
file="$work/kept/cv7registration.C7A1234"
cat "$file"
[ "$(wc -l <"$file")" -eq 21 ] || { echo "the file does not hold 21 lines"; exit 1; }
head -n 1 "$file" | grep -qx '\[Corvane\] Serial Number=C7A1234' || { echo "the first row is not the serial number"; exit 1; }
grep -qx '\[Company\] Size=101-1000' "$file" || { echo "the company size is missing"; exit 1; }
password=$(sed -n 's/^Password=//p' "$settings" | tr -d '\r')
[ -n "$password" ] || { echo "no password in $settings"; exit 1; }
if grep -qF "$password" "$work/transcript" "$work/sim.log" "$work/dialogue.log"; then echo "the password was written down"; exit 1; fi
grep -q '^[0-9]*\.[0-9]\{3\} > AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D' "$work/dialogue.log" ||
  { echo "the dialogue log lacks the registration dial"; cat "$work/dialogue.log"; exit 1; }
[ "$(grep -c '^[0-9]*\.[0-9]\{3\} > \*\*\*\*\*\*\*\*\\r$' "$work/dialogue.log")" -eq 3 ] ||
  { echo "the dialogue log does not hide the three passwords"; cat "$work/dialogue.log"; exit 1; }
echo "the service holds the record; the password went to the line only"
