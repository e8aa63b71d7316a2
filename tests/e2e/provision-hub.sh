#!/usr/bin/env bash
# examples/provision-hub.sh with two corvane-sim routers given as its ports: it must end with
# status 0, every restorable register of the file must reach each router with the value the
# wizard's restore writes, and each router's serial number must be printed beside its port.
# Usage: provision-hub.sh CORVANE SIM EXAMPLES_DIR
set -euo pipefail
corvane="$1" sim="$2" examples="$3"

source "$(dirname "$0")/../support/sim-run.sh"
routers=()
trap 'kill "${routers[@]}" 2>/dev/null || true; cleanup' EXIT

# The file the wizard's tools page saves from a router with S50=3 (DMS-100 Custom), the numbers
# below, phone port 2 off and S71=8 (MP+): the switch type and the operating mode are kept in
# the wizard's codes, 4 and 4.
printf '%s\r\n' "Corvane Configuration File" S46=0 S50=4 S51=5551110001 S52= S53=5551110002 S54= \
  S55=0 S56=1 S57=0 S58=1 S59=0 S60=0 S61=0 S62=0 S64=0 S65=0 S68=64 S71=4 S73=1 S74=256 S82=30 \
  S95=0 I0=CV7-1UBRI "I3=CV7 2.13 ISDN Router" I7=C7A1234 >"$work/CV7.cfg"
# Quick replies: the run is about the ports and the writes, not the silence after a reply.
printf '[Link]\nQuickReplies=1\n' >"$work/settings.ini"
export CORVANE_SETTINGS="$work/settings.ini"

# Both routers start from other values than the file's, each with its own serial number.
for n in 1 2; do
  start_sim "$sim" "$work/router$n" --exit-after 280 --line-up-after 0 --log "$work/sim$n.log" \
    --serial "C7A000$n" --set S50=2 --set S51=5559990001 --set S53=5559990002 --set S56=0 \
    --set S57=1 --set S71=1
  routers+=("$simPid")
done

status=0
CORVANE="$corvane" timeout --kill-after 5 250 bash "$examples/provision-hub.sh" \
  "$work/CV7.cfg" "$work/router1" "$work/router2" >"$work/out" 2>"$work/err" || status=$?
echo "standard output:"; cat "$work/out"
echo "standard error:"; cat "$work/err"
[ "$status" -eq 0 ] || { echo "FAILED: provision-hub.sh ended with $status"; exit 1; }

for n in 1 2; do
  # The writes of the wizard's restore of this file (tests/e2e/tools-examples.sh, save-restore),
  # the switch type and the operating mode in the router's own codes.
  for write in ATS50=3 ATS51=5551110001 ATS52= ATS53=5551110002 ATS54= ATS55=0 ATS56=1 ATS57=0 ATS58=1 \
    ATS59=0 ATS60=0 ATS61=0 ATS62=0 ATS64=0 ATS65=0 ATS68=64 ATS71=8 ATS73=1 ATS74=256 ATS95=0; do
    grep -q " cmd $write\$" "$work/sim$n.log" ||
      { echo "FAILED: router $n never got $write"; grep ' cmd ' "$work/sim$n.log"; exit 1; }
  done
  # The port as given, or the pseudo-terminal its link names.
  grep -qxF -e "$work/router$n  C7A000$n" -e "$(readlink -f "$work/router$n")  C7A000$n" "$work/out" ||
    { echo "FAILED: no line with router $n's port and serial number C7A000$n"; exit 1; }
done
echo "PASSED: both routers took the file, and their serial numbers were printed"
