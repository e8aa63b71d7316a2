#!/usr/bin/env bash
# Measures the firmware page by hand; not a ctest test, and it builds nothing.
#
#   tests/bench/firmware-page.sh BUILD_DIR
#
# (a) A 1 MiB image through the firmware page (headless, examples/firmware-download.script) into
#     corvane-sim --pace at 115200 bit/s: the block phase, from the first block's first byte to the
#     end of transfer as the router's log times them, against the wire's 11520 bytes per second.
# (b) The wizard's CPU time over 30 s while the reboot popup waits (headless and in an offscreen
#     window), from /proc (resolution: one clock tick).
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)/bin
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/sim-run.sh"

sed "s#/tmp/corvane-example#$work#g" "$here/../../examples/firmware-download.script" >"$work/download.script"

head -c 1048576 /dev/urandom >"$work/firmware.cv7"
start_sim "$bin/corvane-sim" "$work/router" --pace --only-speed 115200 --line-up-after 0 --reboot-time 2 \
  --image-file "$work/received.bin" --log "$work/sim.log" --exit-after 600
"$bin/corvane-wizard" --no-system-ports --port "$work/router" --headless --script "$work/download.script" \
  --transcript "$work/transcript"
kill "$simPid"; wait "$simPid" 2>/dev/null || true; simPid=""
cmp "$work/firmware.cv7" "$work/received.bin"
# The first block: the first bytes after the download-mode command (the start request comes
# between); the end: the last lone EOT before the reboot.
start=$(awk '/ cmd AT\\x1B\[\\x1B-$/ { after = 1; next } after && / rx / { print $1; exit }' "$work/sim.log")
end=$(grep -a 'rx \\x04$' "$work/sim.log" | tail -1 | cut -d' ' -f1)
awk -v s="$start" -v e="$end" 'BEGIN { d = e - s; printf "(a) block phase %.2f s: %.0f bytes/s = %.1f%% of the wire limit of 11520 bytes/s (1 KiB blocks carry at most 99.5%%)\n", d, 1048576 / d, 100 * 1048576 / d / 11520 }'

head -c 20000 /dev/urandom >"$work/firmware.cv7"
sed -e '/^wait-until-enabled "Finish"/i wait 40\nanswer "Cancel"' "$work/download.script" >"$work/idle.script"
for mode in headless window; do
  start_sim "$bin/corvane-sim" "$work/router" --line-up-after 0 --reboot-time 300 --exit-after 300
  rm -f "$work/transcript"
  args=(--no-system-ports --port "$work/router" --script "$work/idle.script" --transcript "$work/transcript")
  if [ "$mode" = headless ]; then
    "$bin/corvane-wizard" "${args[@]}" --headless &
  else
    QT_QPA_PLATFORM=offscreen "$bin/corvane-wizard" "${args[@]}" 2>/dev/null &
  fi
  wizardPid=$!
  for _ in $(seq 1200); do grep -q 'window "Waiting for Reboot"' "$work/transcript" 2>/dev/null && break; sleep 0.1; done
  sleep 3
  t0=$(awk '{ print $14 + $15 }' /proc/$wizardPid/stat); s0=$(date +%s.%N)
  sleep 30
  t1=$(awk '{ print $14 + $15 }' /proc/$wizardPid/stat); s1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$(getconf CLK_TCK)" -v m="$mode" 'BEGIN {
    printf "(b) %s: %.2f s of CPU in %.1f s while the reboot popup waits = %.2f%%\n", m, (b - a) / hz, e - s, 100 * (b - a) / hz / (e - s) }'
  wait "$wizardPid"
  kill "$simPid"; wait "$simPid" 2>/dev/null || true; simPid=""
done
