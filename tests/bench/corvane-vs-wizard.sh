#!/usr/bin/env bash
# The wall time of `corvane show`, `save` and `flash` beside the wizard doing the same job (the
# examples view-configuration, save-configuration and firmware-download, headless), run by hand:
# each job RUNS times in turn, corvane then the wizard, each against a fresh corvane-sim, and the
# median of each with their ratio. Both are quick (the wizard's headless examples with --quick,
# corvane by default). Not a ctest test; it builds nothing.
#
#   tests/bench/corvane-vs-wizard.sh BUILD_DIR [RUNS]
set -euo pipefail

[ $# -ge 1 ] && [ -d "$1" ] || { echo "usage: $0 BUILD_DIR [RUNS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
runs="${2:-3}"
top=$(cd "$(dirname "$0")/../.." && pwd)
sim="$build/bin/corvane-sim" wizard="$build/bin/corvane-wizard" corvane="$build/bin/corvane"
for program in "$sim" "$wizard" "$corvane"; do
  [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
export CORVANE_SETTINGS="$build/bin/demo-settings.ini"
source "$top/tests/support/sim-run.sh"
head -c 262144 /dev/urandom >"$work/firmware.cv7"
# A short reboot, as the flow timings use.
routerOptions=(--exit-after 900 --line-up-after 1 --reboot-time 5)

# Milliseconds of one run of "$@" against a fresh corvane-sim at $work/router.
timeRun() {
  rm -f "$work/router" "$work/CV7.cfg"
  start_sim "$sim" "$work/router" "${routerOptions[@]}"
  local start status=0
  start=$(date +%s%N)
  "$@" >"$work/out" 2>&1 || status=$?
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  stop_sim
  [ "$status" -eq 0 ] || { echo "$* ended with $status" >&2; cat "$work/out" >&2; exit 1; }
  echo "$ms"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-8s %12s %12s %8s\n' job corvane wizard ratio
for row in "show|view-configuration|show" "save|save-configuration|save $work/CV7.cfg" \
           "flash|firmware-download|flash $work/firmware.cv7"; do
  IFS='|' read -r job example command <<<"$row"
  sed "s#/tmp/corvane-example#$work#g" "$top/examples/$example.script" >"$work/$example.script"
  cliTimes=() wizardTimes=()
  for _ in $(seq "$runs"); do
    # shellcheck disable=SC2086 # the command's words
    cliTimes+=("$(timeRun "$corvane" --quiet --no-system-ports --port "$work/router" $command)")
    wizardTimes+=("$(timeRun "$wizard" --quick --headless --no-system-ports --port "$work/router" \
      --script "$work/$example.script")")
  done
  cliMs=$(printf '%s\n' "${cliTimes[@]}" | median)
  wizardMs=$(printf '%s\n' "${wizardTimes[@]}" | median)
  awk -v job="$job" -v a="$cliMs" -v b="$wizardMs" \
    'BEGIN { printf "%-8s %10.2f s %10.2f s %8.2f\n", job, a / 1000, b / 1000, a / b }'
done
