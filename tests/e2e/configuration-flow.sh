#!/usr/bin/env bash
# One of the two configuration flows of examples/ against corvane-sim on its default NI1 line,
# from a factory router: the wizard must end with status 0, and the simulator's log must show the
# router hearing the flow's commands in their order.
# Usage: configuration-flow.sh WIZARD SIM SCRIPT automatic|manual headless|window [SCREENSHOT_DIR]
set -euo pipefail
wizard="$1" sim="$2" script="$3" flow="$4" mode="$5" shots="${6:-}"

source "$(dirname "$0")/../support/sim-run.sh"
start_sim "$sim" "$work/router" --exit-after 590 --line-up-after 1 --log "$work/sim.log"

# The number corvane-sim answers, as the demo settings propose it.
printf '[Test]\r\nDefaultTestNumber=18005550100\r\n' >"$work/settings.ini"
export CORVANE_SETTINGS="$work/settings.ini"

run_wizard "$wizard" "$script" "$mode" "$shots"

# The command lines the router heard, one a line.
sed -n 's/^[0-9.]* cmd //p' "$work/sim.log" >"$work/commands"

# Each pattern must match a command line after the one the previous pattern matched.
in_order() {
  local at=0 pattern found
  for pattern in "$@"; do
    found=$(tail -n "+$((at + 1))" "$work/commands" | grep -n -m1 -x -e "$pattern" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
      echo "the router never heard \"$pattern\" after line $at of its log:"
      cat -n "$work/commands"
      exit 1
    fi
    at=$((at + found))
  done
}

if [ "$flow" = automatic ]; then
  in_order 'ATS42?' 'ATS51=5552345001' 'ATS53=5552345002' 'ATS52=' 'ATS54=' 'ATS50=4' 'ATS42?' 'ATS42?' \
    'ATS50?' 'ATS52?' 'ATS54?' \
    'ATS71=4' 'ATS73=0' 'ATS71=2' \
    'ATD18005550100;' 'ATH' \
    'AT&W0'
else
  in_order 'ATS51=5552345001' 'ATS52=55523450010101' 'ATS53=5552345002' 'ATS54=55523450020101' \
    'ATS57=0' 'ATS71=4' 'ATS71=1' 'AT&W0'
  if grep -q '^ATD' "$work/commands"; then echo "the skipped test call dialled"; exit 1; fi
fi
[ "$(grep -c -x 'AT&W0' "$work/commands")" -eq 1 ] || { echo "AT&W0 not sent exactly once"; exit 1; }
echo "the router heard the flow in its order"

if [ "$mode" = window ]; then
  count=$(ls "$shots" | wc -l)
  [ "$count" -gt 5 ] || { echo "only $count screenshots in $shots"; ls "$shots"; exit 1; }
  echo "screenshots: $shots"
fi
