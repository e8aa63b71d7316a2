#!/usr/bin/env bash
# Measures the firmware page by hand, beside lrzsz's `sx -k`; not a ctest test, and it builds
# nothing.
#
#   tests/bench/firmware-page.sh BUILD_DIR [RUNS]
#
# (a) A 1 MiB image through the firmware page (headless, examples/firmware-download.script) and
#     by `sx -k` after the same download-mode command, each into lrzsz's `rx -c` behind
#     corvane-sim --receiver on its raw pseudo-terminal; RUNS (default 3) runs of each in turn.
# (b) The same image, both senders once, into corvane-sim --pace at 115200 bit/s.
# Both give the block phase, from the first block's first byte to the last end of transfer as the
# router's log times them: what a sender costs beyond the protocol's start.
# (c) The wizard's CPU time over 30 s while the reboot popup waits (headless and in an offscreen
#     window), from /proc (resolution: one clock tick).
# Needs lrzsz (rx, sx).
set -euo pipefail
[ $# -ge 1 ] && [ -d "$1" ] || { echo "usage: $0 BUILD_DIR [RUNS]" >&2; exit 2; }
bin=$(cd "$1" && pwd)/bin
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
for program in rx sx; do
  command -v "$program" >/dev/null || { echo "$0: needs lrzsz's $program" >&2; exit 2; }
done
source "$here/../support/sim-run.sh"

sed "s#/tmp/corvane-example#$work#g" "$here/../../examples/firmware-download.script" >"$work/download.script"
imageBytes=1048576
head -c "$imageBytes" /dev/urandom >"$work/firmware.cv7"
# The command that puts the router into its download mode, as the wizard sends it.
downloadCommand=$'AT\e[\e-\r'

# The block phase of the download in the router's log, in seconds: from the first bytes after the
# download-mode command (the start request comes between) to the last lone EOT before the reboot.
blockPhase() {
  awk '/ cmd AT\\x1B\[\\x1B-$/ { after = 1; next }
       after && start == "" && / rx / { start = $1 }
       after && / rx \\x04$/ { end = $1 }
       END { if (start == "" || end == "") exit 1; printf "%.3f\n", end - start }' "$work/sim.log"
}

# One download by SENDER (page or sx) into the router of the corvane-sim OPTIONS; prints the
# block phase.
download() {
  local sender="$1"
  shift
  rm -f "$work/router" "$work/received.bin" "$work/sim.log"
  start_sim "$bin/corvane-sim" "$work/router" --line-up-after 0 --reboot-time 1 --log "$work/sim.log" \
    --exit-after 600 "$@"
  if [ "$sender" = page ]; then
    # Quick replies shorten the search only; the transfer keeps its own waits.
    "$bin/corvane-wizard" --quick --no-system-ports --port "$work/router" --headless \
      --script "$work/download.script" --transcript "$work/transcript"
  else
    (printf '%s' "$downloadCommand"; exec sx -k -b -q "$work/firmware.cv7") <"$work/router" >"$work/router" 2>/dev/null
    # The receiver may still be writing its file when the sender is done.
    for _ in $(seq 50); do [ "$(stat -c %s "$work/received.bin" 2>/dev/null || echo 0)" -ge "$imageBytes" ] && break; sleep 0.1; done
  fi
  stop_sim
  cmp -n "$imageBytes" "$work/firmware.cv7" "$work/received.bin"
  blockPhase
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

rm -f "$work/page.raw" "$work/sx.raw"
rxCommand="cd $work && exec rx -q -b -c received.bin"
for run in $(seq "$runs"); do
  echo "raw pseudo-terminal: run $run of $runs" >&2
  download page --receiver "$rxCommand" >>"$work/page.raw"
  download sx --receiver "$rxCommand" >>"$work/sx.raw"
done
echo "paced at 115200 bit/s: the page, then sx -k" >&2
pagePaced=$(download page --pace --only-speed 115200 --image-file "$work/received.bin")
sxPaced=$(download sx --pace --only-speed 115200 --image-file "$work/received.bin")

awk -v n="$imageBytes" -v runs="$runs" -v pageRaw="$(median <"$work/page.raw")" -v sxRaw="$(median <"$work/sx.raw")" \
  -v pagePaced="$pagePaced" -v sxPaced="$sxPaced" 'BEGIN {
  wire = 11520; limit = wire * 1024 / 1029
  printf "block phase of %d bytes                        %10s %10s %9s\n", n, "page", "sx -k", "page/sx"
  printf "(a) raw pseudo-terminal into rx (median of %d) %8.3f s %8.3f s %9.3f\n", runs, pageRaw, sxRaw, pageRaw / sxRaw
  printf "(b) paced at 115200 bit/s                      %8.2f s %8.2f s %9.3f\n", pagePaced, sxPaced, pagePaced / sxPaced
  printf "    of the wire (11520 bytes/s)               %8.1f %% %8.1f %%\n", 100 * n / pagePaced / wire, 100 * n / sxPaced / wire
  printf "    of the 1 KiB-block limit (%.0f bytes/s)   %8.1f %% %8.1f %%\n", limit, 100 * n / pagePaced / limit, 100 * n / sxPaced / limit
}'

head -c 20000 /dev/urandom >"$work/firmware.cv7"
sed -e '/^wait-until-enabled "Finish"/i wait 40\nanswer "Cancel"' "$work/download.script" >"$work/idle.script"
for mode in headless window; do
  start_sim "$bin/corvane-sim" "$work/router" --line-up-after 0 --reboot-time 300 --exit-after 300
  rm -f "$work/transcript"
  args=(--quick --no-system-ports --port "$work/router" --script "$work/idle.script" --transcript "$work/transcript")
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
    printf "(c) %s: %.2f s of CPU in %.1f s while the reboot popup waits = %.2f%%\n", m, (b - a) / hz, e - s, 100 * (b - a) / hz / (e - s) }'
  wait "$wizardPid"
  stop_sim
done
