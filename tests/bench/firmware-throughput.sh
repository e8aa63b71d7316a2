#!/usr/bin/env bash
# Measures the firmware download by hand; not a ctest test, and it builds nothing.
#
#   tests/bench/firmware-throughput.sh BUILD_DIR [RUNS] [SIM_KIB]
#
# (a) A 1 MiB image into lrzsz's `rx -c` on a raw pseudo-terminal (socat), sent by our sender
#     (firmware-send-bench --raw) and, for comparison, by lrzsz's `sx -k`: the whole time from the
#     sender's start to the receiver's end, and the block phase, from the sender's write of the
#     first block to its write of the end-of-transfer byte (timed by strace on the writes only).
# (b) A SIM_KIB (default 256) KiB image into corvane-sim --pace at 115200 bit/s through the
#     program's own router search and download: bytes per second of the block phase against the
#     wire's 11520 bytes per second (8N1).
# Every figure is given as minimum and median of RUNS (default 5) runs, the senders in turn.
# Needs socat, lrzsz (rx, sx), strace, awk and cmp.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR [RUNS] [SIM_KIB]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-5}
simKib=${3:-256}
sender="$build/tests/firmware-send-bench"
sim="$build/bin/corvane-sim"
for program in "$sender" "$sim"; do
    [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
for program in socat rx sx strace awk cmp; do
    command -v "$program" >/dev/null || { echo "$0: needs $program" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/firmware-bench-XXXXXX")
child="" # the receiver or router of the run under way
cleanup() {
    [ -z "$child" ] || kill "$child" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

image="$work/image.bin"
head -c 1048576 /dev/urandom >"$image"
simImage="$work/sim-image.bin"
head -c $((simKib * 1024)) "$image" >"$simImage"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

waitFor() {
    for _ in $(seq 500); do
        [ -e "$1" ] && return 0
        sleep 0.01
    done
    echo "$0: $1 did not appear" >&2
    return 1
}

# The received file must be the image followed by SUB padding only.
checkReceived() {
    local size
    size=$(stat -c %s "$1")
    cmp -s -n "$size" "$1" "$2" || { echo "$0: $2 differs from the image" >&2; return 1; }
    if [ "$(tail -c +$((size + 1)) "$2" | tr -d '\032' | wc -c)" -ne 0 ]; then
        echo "$0: $2 has other padding than SUB" >&2
        return 1
    fi
}

# From the sender's traced writes: "FIRST PHASE", the time of the first block (SOH or STX, 133 or
# 1029 bytes) and from there to the first end-of-transfer byte.
blockPhase() {
    awk '
        function stamp(   i) { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+$/) return $i }
        start == "" && /write\([0-9]+, "\\[12]/ && /, (133|1029)\) = / { start = stamp() }
        start != "" && /write\([0-9]+, "\\4", 1\) = 1/ { printf "%s %.3f", start, stamp() - start; found = 1; exit }
        END { if (!found) print "? ?" }' "$1"
}

# One transfer into rx; prints "TOTAL BLOCKS START" (START: the sender's start to its first block).
intoRx() {
    local kind=$1 dir="$work/rx-$1"
    rm -rf "$dir" && mkdir "$dir"
    # wait-slave: rx starts, and asks for the first block, once the sender has the port open.
    socat "pty,raw,echo=0,wait-slave,link=$dir/port" SYSTEM:"cd $dir && exec rx -q -b -c received.bin" \
        2>"$dir/receiver.out" &
    child=$!
    waitFor "$dir/port"
    local start
    start=$(now)
    # Only the writes stop under the trace (seccomp filter): it costs both senders alike, little.
    local trace=(strace -f --seccomp-bpf -ttt -e trace=write -e signal=none -o "$dir/writes.trace")
    if [ "$kind" = ours ]; then
        "${trace[@]}" "$sender" --raw "$dir/port" "$image" >"$dir/sender.out"
    else
        "${trace[@]}" sx -k -b -q "$image" <"$dir/port" >"$dir/port" 2>"$dir/sender.out"
    fi
    wait "$child"
    child=""
    local end
    end=$(now)
    checkReceived "$image" "$dir/received.bin"
    local first phase
    read -r first phase <<<"$(blockPhase "$dir/writes.trace")"
    echo "$(elapsed "$start" "$end") $phase $(elapsed "$start" "$first")"
}

# One download into corvane-sim --pace; prints "TOTAL BLOCKS".
intoSim() {
    local dir="$work/sim"
    rm -rf "$dir" && mkdir "$dir"
    "$sim" --link "$dir/port" --pace --only-speed 115200 --line-up-after 0 --reboot-time 1 \
        --image-file "$dir/received.bin" --exit-after 3600 >/dev/null &
    child=$!
    waitFor "$dir/port"
    "$sender" "$dir/port" "$simImage" >"$dir/sender.out"
    kill "$child"
    wait "$child" || true
    child=""
    read -r _ speed _ _ _ total _ _ _ blocks <"$dir/sender.out"
    [ "$speed" = 115200 ] || { echo "$0: the download ran at $speed bit/s" >&2; return 1; }
    checkReceived "$simImage" "$dir/received.bin"
    echo "$total $blocks"
}

# "MIN MEDIAN" of the numbers on standard input.
minMedian() {
    sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f", v[1], m }'
}

: >"$work/ours.times" >"$work/sx.times" >"$work/sim.times"
for run in $(seq "$runs"); do
    echo "run $run of $runs" >&2
    intoRx ours >>"$work/ours.times"
    intoRx sx >>"$work/sx.times"
    intoSim >>"$work/sim.times"
done

figure() { awk -v c="$2" '{ print $c }' "$work/$1.times" | minMedian; }
echo "(a) 1048576 bytes into rx -c over a raw pseudo-terminal, $runs runs (seconds, min / median)"
printf '    %-18s %-18s %-18s %s\n' sender total "to first block" "block phase"
for who in ours sx; do
    read -r totalMin totalMedian <<<"$(figure "$who" 1)"
    read -r blockMin blockMedian <<<"$(figure "$who" 2)"
    read -r startMin startMedian <<<"$(figure "$who" 3)"
    label=$([ "$who" = ours ] && echo "ours" || echo "sx -k")
    printf '    %-18s %-18s %-18s %s\n' "$label" "$totalMin / $totalMedian" "$startMin / $startMedian" \
        "$blockMin / $blockMedian"
done
simBytes=$((simKib * 1024))
read -r totalMin totalMedian <<<"$(figure sim 1)"
read -r blockMin blockMedian <<<"$(figure sim 2)"
echo "(b) $simBytes bytes into corvane-sim --pace at 115200 bit/s, $runs runs"
echo "    total $totalMin / $totalMedian s, block phase $blockMin / $blockMedian s (min / median)"
awk -v n="$simBytes" -v b="$blockMedian" -v fastest="$blockMin" 'BEGIN {
    printf "    block phase: %.0f bytes/s median (%.0f best) = %.1f%% of the wire limit of 11520 bytes/s;\n", n / b, n / fastest, 100 * n / b / 11520
    printf "    1 KiB blocks carry at most 1024/1029 of it: %.0f bytes/s\n", 11520 * 1024 / 1029 }'
