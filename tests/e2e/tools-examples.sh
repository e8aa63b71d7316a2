#!/usr/bin/env bash
# Runs the tools examples of examples/ against corvane-sim, with their fixed folder
# /tmp/corvane-example replaced by a fresh one of this run.
# Usage: tools-examples.sh WIZARD SIM EXAMPLES_DIR CASE [SCREENSHOT_DIR]
#   firmware         the firmware example into the simulated router's own receiver
#   firmware-rx      the same download into lrzsz's rx behind corvane-sim --receiver
#   firmware-window  the firmware example in a window (offscreen) with --screenshots
#   save-restore     save from one router, restore into another with other registers
#   test-call        the stand-alone test call
set -euo pipefail
wizard="$1" sim="$2" examples="$3" case="$4" shots="${5:-}"

source "$(dirname "$0")/../support/sim-run.sh"

# ctest ends a run after 300 s without a word, and the simulated routers end after 280 s: a wizard
# still running after 270 s of the whole run is stopped here, and what it got to is shown.
runLimit=270

# corvane-sim on $work/router with the given options (one at a time: stop_sim ends it), its
# dialogue in $work/sim.log.
startSim() {
  rm -f "$work/router"
  start_sim "$sim" "$work/router" --exit-after 280 --line-up-after 0 --log "$work/sim.log" "$@"
}

# Runs an example script; extra arguments go to the wizard. Exchanges end at their result texts
# (--quick): these runs are about the tools, not the silence after a reply.
runExample() {
  local script="$1"
  shift
  sed "s#/tmp/corvane-example#$work#g" "$examples/$script" >"$work/$script"
  local status=0 left=$((runLimit - SECONDS))
  timeout --kill-after 5 "$((left > 0 ? left : 1))" "$wizard" --quick --no-system-ports --port "$work/router" \
    --script "$work/$script" --transcript "$work/transcript" "$@" || status=$?
  cat "$work/transcript"
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "corvane-wizard was stopped after $runLimit s of the run, running $script; corvane-sim said:"
    cat "$work/sim.out"
    echo "the end of corvane-sim's log (lines cut at 200 characters):"
    tail -n 20 "$work/sim.log" | cut -c 1-200
    exit 1
  fi
  [ "$status" -eq 0 ] || { echo "corvane-wizard ended with $status running $script"; exit 1; }
}

case "$case" in
firmware | firmware-window)
  head -c 262144 /dev/urandom >"$work/firmware.cv7"
  startSim --reboot-time 5 --image-file "$work/received.bin"
  if [ "$case" = firmware ]; then
    runExample firmware-download.script --headless
  else
    export QT_QPA_PLATFORM=offscreen
    rm -rf "$shots"; mkdir -p "$shots"
    runExample firmware-download.script --screenshots "$shots"
    shot=$(ls "$shots" | grep 'Waiting_for_Reboot' | head -n 1 || true)
    [ -n "$shot" ] || { echo "no picture of the reboot popup in $shots"; ls "$shots"; exit 1; }
    echo "screenshot: $shots/$shot"
  fi
  stop_sim
  # 256 KiB is a whole number of blocks: no padding.
  cmp "$work/firmware.cv7" "$work/received.bin"
  ;;
firmware-rx)
  command -v rx >/dev/null || { echo "this test needs lrzsz's rx"; exit 1; }
  head -c 262144 /dev/urandom >"$work/firmware.cv7"
  startSim --reboot-time 5 --receiver "cd $work && exec rx -q -b -c received.bin"
  runExample firmware-download.script --headless
  stop_sim
  cmp "$work/firmware.cv7" "$work/received.bin"
  ;;
save-restore)
  startSim --set S50=3 --set S51=5551110001 --set S53=5551110002 --set S56=1 --set S57=0 --set S71=8
  runExample save-configuration.script --headless
  stop_sim
  grep -q '^S51=5551110001' "$work/CV7.cfg" || { echo "the saved file lacks S51"; cat "$work/CV7.cfg"; exit 1; }
  startSim --set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 --set S57=1 --set S71=1
  runExample restore-configuration.script --headless
  stop_sim
  # Every restorable register of the file reached the router with the value saved (the switch
  # type and the operating mode in the router's own codes).
  for write in ATS50=3 ATS51=5551110001 ATS52= ATS53=5551110002 ATS54= ATS55=0 ATS56=1 ATS57=0 ATS58=1 \
    ATS59=0 ATS60=0 ATS61=0 ATS62=0 ATS64=0 ATS65=0 ATS68=64 ATS71=8 ATS73=1 ATS74=256 ATS95=0; do
    grep -q " cmd $write\$" "$work/sim.log" || { echo "the router never got $write"; grep ' cmd ' "$work/sim.log"; exit 1; }
  done
  ;;
test-call)
  startSim
  export CORVANE_SETTINGS="$(dirname "$wizard")/demo-settings.ini"
  runExample test-call.script --headless
  ;;
*)
  echo "unknown case $case"
  exit 2
  ;;
esac
