#!/usr/bin/env bash
# The wall time of every flow of examples/, run by hand: each example headless against its own
# corvane-sim, once waiting for the silence after every reply (--no-quick) and once ending each
# exchange at its result text (--quick). Not a ctest test; it builds nothing.
#
#   tests/bench/flow-timings.sh [--baseline OLD_BUILD_DIR] BUILD_DIR [FLOW...]
#
# Beside each time stands the flow's silence floor: the command lines the router heard times the
# half second of silence that ends an exchange without quick replies, which --no-quick cannot
# beat. With --baseline, the wizard of OLD_BUILD_DIR runs each flow too, right before this one's
# and against the same corvane-sim, so that what a change costs shows side by side in one run.
# The examples' folder /tmp/corvane-example is replaced by a fresh one of this run.
set -euo pipefail

usage() {
  echo "usage: $0 [--baseline OLD_BUILD_DIR] BUILD_DIR [FLOW...]" >&2
  exit 2
}
baseline=""
if [ "${1:-}" = --baseline ]; then
  [ $# -ge 2 ] && [ -d "$2" ] || usage
  baseline=$(cd "$2" && pwd)
  shift 2
fi
[ $# -ge 1 ] && [ -d "$1" ] || usage
build=$(cd "$1" && pwd)
shift
top=$(cd "$(dirname "$0")/../.." && pwd)
sim="$build/bin/corvane-sim"
wizard="$build/bin/corvane-wizard"
oldWizard="${baseline:+$baseline/bin/corvane-wizard}"
for program in "$sim" "$wizard" $oldWizard; do
  [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
export CORVANE_SETTINGS="$build/bin/demo-settings.ini"
silenceMs=500

source "$top/tests/support/sim-run.sh"

# FLOW  SCRIPT  CORVANE-SIM OPTIONS (the rows of the page-flow table that have an example)
flows=(
  "view|view-configuration|"
  "automatic|automatic-configuration|"
  "manual|manual-configuration|"
  "automatic, intro Next|configure-and-register|"
  "tools: test|test-call|"
  "tools: register|register-from-tools|"
  "tools: firmware|firmware-download|--reboot-time 5"
  "tools: save|save-configuration|--set S50=3 --set S51=5551110001 --set S53=5551110002 --set S56=1 --set S57=0 --set S71=8"
  "tools: restore|restore-configuration|--set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 --set S57=1 --set S71=1"
)

# Runs one example in one mode with one wizard; prints "MILLISECONDS COMMANDS".
runFlow() {
  local program="$1" script="$2" options="$3" mode="$4"
  rm -f "$work/router" "$work/sim.log"
  # shellcheck disable=SC2086 # the options are words
  start_sim "$sim" "$work/router" --exit-after 900 --line-up-after 1 --log "$work/sim.log" $options
  sed "s#/tmp/corvane-example#$work#g" "$top/examples/$script.script" >"$work/$script.script"
  local start status=0
  start=$(date +%s%N)
  "$program" "--$mode" --headless --no-system-ports --port "$work/router" --script "$work/$script.script" \
    --transcript "$work/transcript" || status=$?
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  stop_sim
  [ "$status" -eq 0 ] || { echo "$script --$mode ended with $status" >&2; cat "$work/transcript" >&2; exit 1; }
  echo "$ms $(grep -c ' cmd ' "$work/sim.log")"
}

head -c 262144 /dev/urandom >"$work/firmware.cv7"
if [ -z "$baseline" ]; then
  printf '%-24s %9s %13s %12s %12s\n' flow commands "silence floor" "--no-quick" "--quick"
else
  printf '%-24s %15s %13s %21s %21s\n' flow "commands" "silence floor" "--no-quick" "--quick"
  printf '%-24s %15s %13s %21s %21s\n' "" "before  after" "after" "before    after" "before    after"
fi
for row in "${flows[@]}"; do
  IFS='|' read -r flow script options <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $script "* ]]; then continue; fi
  if [ -n "$baseline" ]; then
    read -r oldSlowMs oldCommands < <(runFlow "$oldWizard" "$script" "$options" no-quick)
  fi
  read -r slowMs commands < <(runFlow "$wizard" "$script" "$options" no-quick)
  if [ -n "$baseline" ]; then
    read -r oldFastMs _ < <(runFlow "$oldWizard" "$script" "$options" quick)
  fi
  read -r fastMs _ < <(runFlow "$wizard" "$script" "$options" quick)
  [ -n "${slowMs:-}" ] && [ -n "${fastMs:-}" ] || { echo "$0: $script failed" >&2; exit 1; }
  if [ -z "$baseline" ]; then
    awk -v flow="$flow" -v commands="$commands" -v floor="$((commands * silenceMs))" -v slow="$slowMs" -v fast="$fastMs" \
      'BEGIN { printf "%-24s %9d %11.1f s %10.1f s %10.1f s\n", flow, commands, floor / 1000, slow / 1000, fast / 1000 }'
  else
    awk -v flow="$flow" -v oldCommands="$oldCommands" -v commands="$commands" -v floor="$((commands * silenceMs))" \
      -v oldSlow="$oldSlowMs" -v slow="$slowMs" -v oldFast="$oldFastMs" -v fast="$fastMs" \
      'BEGIN { printf "%-24s %7d %7d %11.1f s %8.1f s %8.1f s %8.1f s %8.1f s\n", flow, oldCommands, commands,
               floor / 1000, oldSlow / 1000, slow / 1000, oldFast / 1000, fast / 1000 }'
  fi
done
