#!/usr/bin/env bash
# One run of the noise matrix: a flow of examples/ headless against corvane-sim on a noisy line
# (bytes flipped, dropped or doubled at a rate a byte, with a fixed seed, from the flow's first
# register read on). The one rule: a run that reports success has exact data, and every other run
# tells a failure in a message box and hangs nowhere.
#   view      the view ended normally: the router's registers are as they were
#   save      "successfully saved": the file holds what the router holds, which is as it was
#   restore   "successfully restored": the router holds the file's values, the rest as it was
#   manual    the manual configuration completed: the router holds what the script set, stored
#   firmware  "Download Completed": rx received the image byte for byte
# Usage: noise-matrix.sh WIZARD SIM EXAMPLES FLOW KIND RATE SEED
set -euo pipefail
wizard="$1" sim="$2" examples="$3" flow="$4" kind="$5" rate="$6" seed="$7"
source "$(dirname "$0")/../support/sim-run.sh"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export CORVANE_SETTINGS="$(dirname "$wizard")/demo-settings.ini"
mkdir -p "$XDG_CONFIG_HOME"

# Each flow: the router's start values, where the noise starts, and the script (an example,
# with its folder replaced and, for the view, without the values it expects to see: a value
# read wrong is not what this matrix is about).
start=(--line-up-after 0 --set S50=3 --set S51=5551110001 --set S53=5551110002 --set S56=1 --set S57=2 --set S71=8)
from="ATS0?"
case "$flow" in
view) sed '/^expect-text/d' "$examples/view-configuration.script" >"$work/flow.script" ;;
save) cp "$examples/save-configuration.script" "$work/flow.script" ;;
restore)
  cp "$examples/restore-configuration.script" "$work/flow.script"
  # What the example's view after the restore expects, and a few registers more.
  printf 'Corvane Configuration File\r\nS50=4\r\nS51=5551110001\r\nS53=5551110002\r\nS56=1\r\nS57=0\r\nS62=42\r\nS64=7\r\nS71=4\r\nS95=12\r\n' \
    >"$work/CV7.cfg"
  start=(--line-up-after 0 --set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 --set S57=1 --set S71=1)
  ;;
manual) cp "$examples/manual-configuration.script" "$work/flow.script"; start=(--line-up-after 0) ;;
firmware)
  command -v rx >/dev/null || { echo "this test needs lrzsz's rx"; exit 1; }
  cp "$examples/firmware-download.script" "$work/flow.script"
  # Two 1 KiB blocks: each lost byte costs the sender a 10 s wait for an answer.
  head -c 2048 /dev/urandom >"$work/firmware.cv7"
  start=(--line-up-after 0 --reboot-time 2 --receiver "cd $work && exec rx -q -b -c received.bin")
  from="ATI7"
  ;;
*) echo "unknown flow $flow"; exit 2 ;;
esac
sed -i "s#/tmp/corvane-example#$work#g" "$work/flow.script"

# The registers as the router starts, for what must not change.
"$sim" --exit-after 0 --registers-at-exit "$work/before" "${start[@]}" >/dev/null 2>&1
start_sim "$sim" "$work/router" --log "$work/sim.log" --registers-at-exit "$work/after" "${start[@]}" \
  --noise "$kind:$rate" --noise-seed "$seed" --faults-from "$from"
echo "flow $flow on a line with $kind at $rate a byte, seed $seed, from $from"

limit=400
status=0
timeout -k 5 "$limit" "$wizard" --quick --headless --no-system-ports --port "$work/router" \
  --script "$work/flow.script" --transcript "$work/transcript" || status=$?
stop_sim
cat "$work/transcript"

failures=()
fail() { failures+=("$1"); echo "RUN FAILED: $1"; }

# The value of register NAME in a registers file.
held() { sed -n "s/^$2=//p" "$1"; }
# Every register but those named, as the file has them.
allBut() { local file="$1"; shift; grep -v -E "^($(IFS='|'; echo "$*"))=" "$file"; }
# The file code of a raw S50 / S71 value, as the configuration file writes it.
switchCode() { case "$1" in 0) echo 1 ;; 1) echo 2 ;; 2) echo 3 ;; 3) echo 4 ;; 4) echo 5 ;; *) echo 0 ;; esac; }
modeCode() { case "$1" in 0) echo 1 ;; 1) echo 2 ;; 4) echo 3 ;; 8) echo 4 ;; 2) echo 5 ;; *) echo 0 ;; esac; }

# A run in which the noise never started tells nothing of a noisy line, whatever its outcome.
grep -qF " cmd $from" "$work/sim.log" || fail "the noise never started: the router never heard $from"

case "$status" in
0)
  echo "outcome: success; its data must be exact"
  case "$flow" in
  view | save)
    # S42 is the line's own state.
    diff <(allBut "$work/before" S42) <(allBut "$work/after" S42) >"$work/changed" ||
      fail "the router's registers changed: $(tr '\n' ' ' <"$work/changed")"
    if [ "$flow" = save ]; then
      tail -n +2 "$work/CV7.cfg" | tr -d '\r' | while IFS='=' read -r name value; do
        router=$(held "$work/after" "$name")
        case "$name" in
        S50) router=$(switchCode "$router") ;;
        S71) router=$(modeCode "$router") ;;
        esac
        [ "$value" = "$router" ] || echo "$name=$value saved, the router holds $router"
      done >"$work/wrong"
      [ ! -s "$work/wrong" ] || fail "the saved file is wrong: $(tr '\n' ' ' <"$work/wrong")"
    fi
    ;;
  restore)
    for expected in S50=3 S51=5551110001 S53=5551110002 S56=1 S57=0 S62=42 S64=7 S71=8 S95=12; do
      grep -qx "$expected" "$work/after" || fail "restored, but the router holds $(grep "^${expected%%=*}=" "$work/after")"
    done
    diff <(allBut "$work/before" S42 S50 S51 S53 S56 S57 S62 S64 S71 S95) \
      <(allBut "$work/after" S42 S50 S51 S53 S56 S57 S62 S64 S71 S95) >"$work/changed" ||
      fail "a register the file does not name changed: $(tr '\n' ' ' <"$work/changed")"
    ;;
  manual)
    for expected in S50=2 S51=5552345001 S52=55523450010101 S53=5552345002 S54=55523450020101 S57=0 S71=1; do
      grep -qx "$expected" "$work/after" || fail "configured, but the router holds $(grep "^${expected%%=*}=" "$work/after")"
    done
    grep -q ' cmd AT&W0$' "$work/sim.log" || fail "configured, but the router never stored it"
    ;;
  firmware) cmp "$work/firmware.cv7" "$work/received.bin" || fail "completed, but rx received another image" ;;
  esac
  ;;
1)
  # Only a message box may end the run early: a wait the script gave up on shows none.
  told=$(sed -n 's/^message "[^"]*" "\(.*\)"$/\1/p' "$work/transcript" | head -n 1)
  [ -n "$told" ] || fail "the run failed without telling the user"
  echo "outcome: told \"$told\""
  ;;
124 | 137) fail "the wizard hung (ended after $limit s)" ;;
*) fail "the wizard ended with status $status" ;;
esac

[ "${#failures[@]}" -eq 0 ]
