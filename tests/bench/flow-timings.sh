#!/usr/bin/env bash
# The wall time of every flow of examples/, run by hand: each example headless against its own
# corvane-sim, once waiting for the silence after every reply (--no-quick) and once ending each
# exchange at its result text (--quick). Not a ctest test; it builds nothing.
#
#   tests/bench/flow-timings.sh [--baseline OLD_BUILD_DIR] BUILD_DIR [FLOW...]
#
# Beside each time stands its floor, from what the router heard: first the router's own time,
# which no wizard can beat (the connect delay of every call, the line stages of the switch
# detection, the reboot after a download); with quick replies also the guard time after every
# escape, which a router in command mode never answers; without them the silence that ends each
# exchange instead: half a second after a command line, 30 s after a dial's CONNECT, 3 s after
# the escape and each line of the hang-up. The registration service's answers count as nothing.
# With --baseline, the wizard of OLD_BUILD_DIR runs each flow too, right before this one's and
# against the same corvane-sim, so that what a change costs shows side by side in one run.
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
# The router's times, given to every corvane-sim (its defaults, but for a short reboot), and the
# guard time of its factory setting of S12.
connectMs=2000
stage3Ms=5000
stage4Ms=3000
rebootMs=5000
guardMs=1000
routerOptions="--connect-after $((connectMs / 1000)) --stage3-after $((stage3Ms / 1000))
  --stage4-after $((stage4Ms / 1000)) --reboot-time $((rebootMs / 1000))"

source "$top/tests/support/sim-run.sh"

# FLOW  SCRIPT  CORVANE-SIM OPTIONS (the rows of the page-flow table that have an example)
flows=(
  "view|view-configuration|"
  "automatic|automatic-configuration|"
  "manual|manual-configuration|"
  "automatic, intro Next|configure-and-register|"
  "tools: test|test-call|"
  "tools: register|register-from-tools|"
  "tools: firmware|firmware-download|"
  "tools: save|save-configuration|--set S50=3 --set S51=5551110001 --set S53=5551110002 --set S56=1 --set S57=0 --set S71=8"
  "tools: restore|restore-configuration|--set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 --set S57=1 --set S71=1"
)

# The floors of the run in the router's log: prints "COMMANDS ROUTER_MS QUICK_MS SILENCE_MS".
# The switch detection's status polls fall within its line stages and cost nothing more; so does
# the download-mode command, which the transfer answers at once.
floors() {
  awk -v silence="$silenceMs" -v connect="$connectMs" -v detection="$((stage3Ms + stage4Ms))" \
      -v reboot="$rebootMs" -v guard="$guardMs" '
    $2 == "rx" && $3 == "+++" { escapes++; hangup = 1; next }
    $2 != "cmd" { next }
    {
      commands++
      line = substr($0, index($0, " cmd ") + 5)
      if (hangup && (line == "AT" || line == "ATH")) { slow += 3000; next }
      hangup = 0
      # A dial of the link waits for its silence; the registration call, sent raw, for its texts.
      if (line ~ /[^&]D[0-9*#,WPTwpt]+;$/) { calls++; slow += 30000; next }
      if (line ~ /[^&]D[0-9*#,WPTwpt]+$/) { calls++; next }
      if (line == "AT\\x1B[\\x1B-") { downloads++; next }
      if (line == "ATS50=4") { detections++; detectionEndMs = $1 * 1000 + detection; next }
      if ($1 * 1000 >= detectionEndMs) slow += silence
    }
    END {
      router = calls * connect + detections * detection + downloads * reboot
      printf "%d %d %d %d\n", commands, router, router + escapes * guard, router + escapes * 3000 + slow
    }' "$work/sim.log"
}

# Runs one example in one mode with one wizard; prints "MILLISECONDS COMMANDS ROUTER_MS QUICK_MS
# SILENCE_MS" (the floors of floors()).
runFlow() {
  local program="$1" script="$2" options="$3" mode="$4"
  rm -f "$work/router" "$work/sim.log"
  # shellcheck disable=SC2086 # the options are words
  start_sim "$sim" "$work/router" --exit-after 900 --line-up-after 1 --log "$work/sim.log" $routerOptions $options
  sed "s#/tmp/corvane-example#$work#g" "$top/examples/$script.script" >"$work/$script.script"
  local start status=0
  start=$(date +%s%N)
  "$program" "--$mode" --headless --no-system-ports --port "$work/router" --script "$work/$script.script" \
    --transcript "$work/transcript" || status=$?
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  stop_sim
  [ "$status" -eq 0 ] || { echo "$script --$mode ended with $status" >&2; cat "$work/transcript" >&2; exit 1; }
  echo "$ms $(floors)"
}

head -c 262144 /dev/urandom >"$work/firmware.cv7"
if [ -z "$baseline" ]; then
  printf '%-24s %8s %8s %10s %10s %10s %10s\n' flow commands router --no-quick "(floor)" --quick "(floor)"
else
  printf '%-24s %15s %8s %32s %32s\n' flow commands router --no-quick --quick
  printf '%-24s %7s %7s %8s %10s %10s %10s %10s %10s %10s\n' "" before after "" before after "(floor)" before after "(floor)"
fi
for row in "${flows[@]}"; do
  IFS='|' read -r flow script options <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $script "* ]]; then continue; fi
  oldSlowMs="" oldFastMs="" oldCommands=""
  if [ -n "$baseline" ]; then
    read -r oldSlowMs oldCommands _ < <(runFlow "$oldWizard" "$script" "$options" no-quick)
  fi
  read -r slowMs commands routerMs _ silenceFloorMs < <(runFlow "$wizard" "$script" "$options" no-quick)
  if [ -n "$baseline" ]; then
    read -r oldFastMs _ < <(runFlow "$oldWizard" "$script" "$options" quick)
  fi
  read -r fastMs _ _ quickFloorMs _ < <(runFlow "$wizard" "$script" "$options" quick)
  [ -n "${slowMs:-}" ] && [ -n "${fastMs:-}" ] || { echo "$0: $script failed" >&2; exit 1; }
  awk -v flow="$flow" -v oldCommands="$oldCommands" -v commands="$commands" -v router="$routerMs" \
    -v oldSlow="$oldSlowMs" -v slow="$slowMs" -v slowFloor="$silenceFloorMs" \
    -v oldFast="$oldFastMs" -v fast="$fastMs" -v fastFloor="$quickFloorMs" 'BEGIN {
    if (oldCommands == "")
      printf "%-24s %8d %6.1f s %8.1f s (%6.1f s) %8.1f s (%6.1f s)\n", flow, commands, router / 1000,
        slow / 1000, slowFloor / 1000, fast / 1000, fastFloor / 1000
    else
      printf "%-24s %7d %7d %6.1f s %8.1f s %8.1f s (%6.1f s) %8.1f s %8.1f s (%6.1f s)\n", flow, oldCommands,
        commands, router / 1000, oldSlow / 1000, slow / 1000, slowFloor / 1000, oldFast / 1000, fast / 1000,
        fastFloor / 1000 }'
done
