#!/usr/bin/env bash
# The simulator that --demo starts ends when the wizard does, however the wizard ends: here it
# is killed with SIGKILL, which leaves it no chance to stop the simulator itself.
# Usage: demo-ends-with-wizard.sh WIZARD
set -uo pipefail
wizard="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'wait 120\n' >"$work/long.script"
"$wizard" --demo --headless --script "$work/long.script" >/dev/null 2>&1 &
wizardPid=$!
sim=""
for _ in $(seq 100); do
  sim="$(pgrep -P "$wizardPid" corvane-sim || true)"
  [ -n "$sim" ] && break
  sleep 0.1
done
if [ -z "$sim" ]; then
  echo "FAILED: the wizard started no simulator"; kill -9 "$wizardPid"; exit 1
fi
kill -9 "$wizardPid"
wait "$wizardPid" 2>/dev/null
for _ in $(seq 100); do
  kill -0 "$sim" 2>/dev/null || exit 0
  sleep 0.1
done
echo "FAILED: the simulator $sim still runs after the wizard was killed"
kill -9 "$sim"
exit 1
