#!/usr/bin/env bash
# corvane configure against corvane-sim, in real time, beside the wizard's two configuration
# flows of examples/ for the same choices: the router ends with the same registers, and it hears
# the same command lines but one, the mode page's move of a router in Auto Select on opening,
# which a command given --mode does not make. Then the failures of its own: a refused write
# names its step, an automatic run past --timeout ends with 1 and the values put back, and
# Ctrl-C during the detection puts them back as the popup's Cancel does, then ends with 130.
# Usage: corvane-configure.sh CORVANE WIZARD SIM EXAMPLES_DIR DEMO_SETTINGS
set -euo pipefail
corvane="$1" wizard="$2" sim="$3" examples="$4" demoSettings="$5"

source "$(dirname "$0")/../support/sim-run.sh"
export CORVANE_SETTINGS="$demoSettings"

fail() { echo "FAILED: $*"; exit 1; }

# A fresh corvane-sim on $work/router (more options given), its log and its registers at the end
# named after WHO.
startSim() {
  local who="$1"
  shift
  rm -f "$work/router" "$work/sim.log"
  start_sim "$sim" "$work/router" --exit-after 200 --line-up-after 0 --log "$work/sim.log" \
    --registers-at-exit "$work/$who.regs" "$@"
}
# Ends the sim and keeps the command lines it received in $work/WHO.cmds.
endSim() {
  stop_sim
  sed -n 's/^[0-9.]* cmd //p' "$work/sim.log" >"$work/$1.cmds"
}
runCorvane() {
  status=0
  "$corvane" --no-system-ports --port "$work/router" configure "$@" >"$work/out" 2>"$work/err" || status=$?
}
expectStatus() {
  [ "$status" -eq "$1" ] || { echo "stdout:"; cat "$work/out"; echo "stderr:"; cat "$work/err"; fail "$2: exit $status, not $1"; }
}

# flow | corvane configure's arguments for the choices the example makes
while IFS='|' read -r flow args; do
  echo "== $flow"
  startSim wizard
  "$wizard" --quick --headless --no-system-ports --port "$work/router" \
    --script "$examples/$flow-configuration.script" --transcript "$work/transcript" ||
    { cat "$work/transcript"; fail "the wizard's $flow flow"; }
  endSim wizard
  startSim corvane
  # shellcheck disable=SC2086 # the arguments' words
  runCorvane $args
  endSim corvane
  expectStatus 0 "$flow"
  grep -qx configured "$work/out" || fail "$flow: stdout says $(cat "$work/out")"
  diff "$work/wizard.regs" "$work/corvane.regs" || fail "$flow: the routers ended with other registers"
  # The factory router is in Auto Select: the wizard's mode page moves it to MP on opening.
  awk '!moved && $0 == "ATS71=4" { moved = 1; getline; next } { print }' "$work/wizard.cmds" >"$work/wizard.expected"
  diff "$work/wizard.expected" "$work/corvane.cmds" || fail "$flow: the router heard other lines than from the wizard"
done <<ROWS
manual|--switch NI1 --number1 5552345001 --spid1 55523450010101 --number2 5552345002 --spid2 55523450020101 --phone-port2 off --mode ppp
automatic|--auto --channel1 on --number1 5552345001 --channel2 on --number2 5552345002 --mode v120 --test-call
ROWS

echo "== refused write"
startSim refused --refuse-write S52
runCorvane --switch NI1 --spid1 01555123400 --mode v120
endSim refused
expectStatus 1 "refused write"
grep -qF "Unable to change SPID to 01555123400." "$work/err" || { cat "$work/err"; fail "refused write: not told"; }
grep -qF "step: writing the SPID of channel 1" "$work/err" || { cat "$work/err"; fail "refused write: no step"; }
! grep -q '^ATS71=\|^AT&W0' "$work/refused.cmds" || fail "refused write: the job went on after the refusal"

echo "== automatic run past its time"
# The line never reaches its third stage: the detection cannot end by itself.
startSim timeout --stage3-after 150 --set S52=01555000100
runCorvane --auto --number1 5552345001 --number2 5552345002 --timeout 2
endSim timeout
expectStatus 1 "timeout"
grep -qF "in time" "$work/err" || { cat "$work/err"; fail "timeout: not told"; }
grep -qx 'S52=01555000100' "$work/timeout.regs" || { cat "$work/timeout.regs"; fail "timeout: SPID 1 not put back"; }
! grep -q '^AT&W0' "$work/timeout.cmds" || fail "timeout: the values were stored"
echo "== automatic run interrupted"
startSim interrupted --stage3-after 150 --set S52=01555000100
"$corvane" --no-system-ports --port "$work/router" configure --auto --number1 5552345001 --number2 5552345002 \
  >"$work/out" 2>"$work/err" &
cli=$!
# The detection has begun once the router is told to find the switch type itself.
for _ in $(seq 100); do grep -q ' cmd ATS50=4$' "$work/sim.log" 2>/dev/null && break; sleep 0.1; done
kill -INT "$cli"
status=0
wait "$cli" || status=$?
endSim interrupted
expectStatus 130 "interrupted"
grep -qx 'ATS50=4' "$work/interrupted.cmds" || fail "interrupted: the detection never began"
grep -qx 'S52=01555000100' "$work/interrupted.regs" || { cat "$work/interrupted.regs"; fail "interrupted: SPID 1 not put back"; }
! grep -q '^AT&W0' "$work/interrupted.cmds" || fail "interrupted: the values were stored"
echo "passed"
