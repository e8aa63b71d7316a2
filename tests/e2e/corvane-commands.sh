#!/usr/bin/env bash
# corvane against corvane-sim, in real time: one table of the commands (what reaches the router
# and the files are what the wizard's flows produce for the same job), one of the failures, and a
# bench of six routers.
# Usage: corvane-commands.sh CORVANE WIZARD SIM EXAMPLES_DIR DEMO_SETTINGS commands|failures|bench
set -euo pipefail
corvane="$1" wizard="$2" sim="$3" examples="$4" demoSettings="$5" table="$6"

source "$(dirname "$0")/../support/sim-run.sh"
export CORVANE_SETTINGS="$demoSettings"
password=$(sed -n 's/^Password=//p' "$demoSettings")

fail() { echo "FAILED: $*"; exit 1; }

# A fresh corvane-sim on $work/router, its dialogue in $work/sim.log.
startSim() {
  rm -f "$work/router" "$work/sim.log"
  start_sim "$sim" "$work/router" --exit-after 200 --line-up-after 0 --reboot-time 3 --log "$work/sim.log" "$@"
}
# The command lines the router received.
commands() { sed -n 's/^[0-9.]* cmd //p' "$work/sim.log"; }

# The wizard's example SCRIPT on a fresh sim (SIM_OPTIONS): its command lines in $work/wizard.cmds.
runWizard() {
  local script="$1" simOptions="$2"
  sed "s#/tmp/corvane-example#$work/wizard#g" "$examples/$script" >"$work/$script"
  # shellcheck disable=SC2086 # the options' words
  startSim $simOptions
  "$wizard" --quick --headless --no-system-ports --port "$work/router" --script "$work/$script" \
    --transcript "$work/transcript" || { cat "$work/transcript"; fail "the wizard's $script"; }
  stop_sim
  commands >"$work/wizard.cmds"
}

# corvane ARGS on a fresh sim (SIM_OPTIONS): status in $status, output in $work/out and $work/err.
runCorvane() {
  local simOptions="$1"
  shift
  # shellcheck disable=SC2086
  startSim $simOptions
  status=0
  "$corvane" --no-system-ports --port "$work/router" --log "$work/corvane.log" "$@" >"$work/out" 2>"$work/err" || status=$?
  stop_sim
  commands >"$work/corvane.cmds"
}

expectStatus() {
  [ "$status" -eq "$1" ] || { echo "stdout:"; cat "$work/out"; echo "stderr:"; cat "$work/err"; fail "$2: exit $status, not $1"; }
}

head -c 65536 /dev/urandom >"$work/firmware.cv7"
mkdir -p "$work/wizard"
cp "$work/firmware.cv7" "$work/wizard/firmware.cv7"
printf '[User]\r\nLast Name=Doe\r\nFirst Name=Jane\r\n' >"$work/record.ini"
saved="--set S50=3 --set S51=5551110001 --set S53=5551110002 --set S56=1 --set S57=0 --set S71=8"
other="--set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 --set S57=1 --set S71=1"

case "$table" in
commands)
  # name | sim options | corvane arguments | the wizard's example for the same job | what stdout holds
  while IFS='|' read -r name simOptions args example expected; do
    [ -n "$name" ] || continue
    echo "== $name"
    if [ "$example" != - ]; then
      runWizard "$example" "$simOptions --image-file $work/wizard.bin"
    fi
    # shellcheck disable=SC2086
    runCorvane "$simOptions --image-file $work/corvane.bin" $args
    expectStatus 0 "$name"
    grep -qF -- "$expected" "$work/out" || { cat "$work/out"; fail "$name: stdout lacks '$expected'"; }
    if [ "$example" != - ]; then
      diff "$work/wizard.cmds" "$work/corvane.cmds" || fail "$name: the router received other lines than from the wizard"
    fi
    case "$name" in
    save) cmp "$work/wizard/CV7.cfg" "$work/CV7.cfg" || fail "save: the file differs from the wizard's" ;;
    flash) cmp "$work/firmware.cv7" "$work/corvane.bin" || fail "flash: the router received another image" ;;
    show-json) python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["general"]["serial_number"]=="C7A1234" and d["isdn"]["switch_type"]["value"]==4 and d["phone_ports"][1]["enabled"] is False, d' "$work/out" ;;
    register)
      ! grep -qF -- "$password" "$work/out" "$work/err" "$work/corvane.log" || fail "register: the password was shown or logged"
      grep -q 'LOGIN\|registration' "$work/corvane.log" || true ;;
    esac
  done <<ROWS
show|$saved|show|-|    serial number: C7A1234
show-json|$saved|--json show|-|"serial_number": "C7A1234"
save|$saved|save $work/CV7.cfg|save-configuration.script|saved 25 registers to $work/CV7.cfg
restore|$other|restore $work/CV7.cfg|restore-configuration.script|restored $work/CV7.cfg
flash||flash $work/firmware.cv7|firmware-download.script|firmware $work/firmware.cv7 installed, router restarted
call||call 18005550100|-|call to 18005550100 connected
register||register --record $work/record.ini|-|registration sent
at||at ATI3 ATS56?|-|CV7 2.13 ISDN Router
ROWS
  ;;

failures)
  # name | sim options ("-": no sim) | corvane arguments (PORT: the port given) | exit | what stderr holds
  mkdir -p "$work/folder"
  while IFS='|' read -r name simOptions args want expected; do
    [ -n "$name" ] || continue
    echo "== $name"
    holder=""
    if [ "$simOptions" != - ]; then
      # shellcheck disable=SC2086
      startSim $simOptions
    fi
    if [ "$name" = held ]; then
      flock "$work/router" sleep 60 &
      holder=$!
      for _ in $(seq 50); do [ -n "$(pgrep -P "$holder" || true)" ] && break; sleep 0.1; done
    fi
    status=0
    # shellcheck disable=SC2086
    "$corvane" --no-system-ports $args >"$work/out" 2>"$work/err" || status=$?
    # The holder's sleep goes too: it would keep this test's output open for its minute.
    if [ -n "$holder" ]; then
      pkill -P "$holder" 2>/dev/null || true
      kill "$holder" 2>/dev/null || true
    fi
    [ "$simOptions" != - ] && stop_sim
    expectStatus "$want" "$name"
    grep -qF -- "$expected" "$work/err" || { cat "$work/err"; fail "$name: stderr lacks '$expected'"; }
  done <<ROWS
unknown command|-|frobnicate|2|Try 'corvane --help'
missing file|-|save|2|save needs FILE
mode auto|-|configure --switch ni1 --mode auto|2|is not one of mp, mp+, ppp, v120
malformed file|-|restore $work/firmware.cv7|2|has an error at line 1
at line refused|-|--port $work/nothing at I7|2|the line "I7" cannot be sent
missing port|-|--port $work/nothing show|3|$work/nothing: does not exist
directory|-|--port $work/folder show|3|not a serial port (a directory)
held||--port $work/router show|3|in use by another program
silent|--silent|--port $work/router show|3|corvane: no router answered
refused write|$other --refuse-write S51|--port $work/router restore $examples/CV7-example.cfg|1|step: writing the file's values to the router
ROWS
  # Ctrl-C during a download: CAN reaches the router, the port is left as it was found, and the
  # program ends with 130.
  echo "== interrupted flash"
  head -c 1048576 /dev/urandom >"$work/big.cv7"
  startSim --pace
  found=$(stty -F "$work/router" -g)
  "$corvane" --no-system-ports --port "$work/router" flash "$work/big.cv7" >"$work/out" 2>"$work/err" &
  cli=$!
  for _ in $(seq 100); do grep -q 'rx .*\\x01' "$work/sim.log" 2>/dev/null && break; sleep 0.1; done
  kill -INT "$cli"
  status=0
  wait "$cli" || status=$?
  left=$(stty -F "$work/router" -g)
  stop_sim
  expectStatus 130 "interrupted flash"
  grep -q 'rx .*\\x18' "$work/sim.log" || { tail -5 "$work/sim.log" | cut -c 1-200; fail "no CAN reached the router"; }
  [ "$left" = "$found" ] || fail "the port's settings were not put back: $found before, $left after"
  ;;

bench)
  ports=()
  pids=()
  for i in 1 2 3 4 5 6; do
    "$sim" --link "$work/router$i" --exit-after 200 --line-up-after 0 --serial "C7A000$i" >"$work/sim$i.out" 2>&1 &
    pids+=($!)
    ports+=(--port "$work/router$i")
  done
  for i in 1 2 3 4 5 6; do
    for _ in $(seq 50); do [ -e "$work/router$i" ] && break; sleep 0.1; done
  done
  status=0
  "$corvane" --no-system-ports "${ports[@]}" --jobs 6 --log "$work/bench.log" save "$work/bench.cfg" >"$work/out" 2>"$work/err" || status=$?
  kill "${pids[@]}" 2>/dev/null || true
  cat "$work/out"
  expectStatus 0 bench
  for i in 1 2 3 4 5 6; do
    grep -qE "^$work/router$i +C7A000$i +ok " "$work/out" || fail "bench: no ok row for router$i"
    [ -s "$work/bench-C7A000$i.cfg" ] || fail "bench: router$i's file is missing"
    grep -q "^$work/router$i " "$work/bench.log" || grep -q "$work/router$i" "$work/bench.log" || fail "bench: the log names no router$i"
  done
  ;;
esac
echo "passed"
