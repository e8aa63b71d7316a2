#!/usr/bin/env bash
# Measures quick replies by hand against waiting for the silence; not a ctest test, and it
# builds nothing.
#
#   tests/bench/quick-replies.sh BUILD_DIR [RUNS]
#
# Against corvane-sim --pace at 115200 bit/s (reply delay 10 ms), both modes in turn in every
# run: the probe (the search on the simulator's port) and the full read of the register table
# (exchange-bench), and the wizard from Start to the options page (headless, a user script).
# Prints the minimum and median of RUNS (default 3) runs of each, and for the full read the aim:
# quick within twice the wire time of its bytes plus the reply delays, and at least ten times
# faster than waiting for the silence.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-3}
bench="$build/tests/exchange-bench"
sim="$build/bin/corvane-sim"
wizard="$build/bin/corvane-wizard"
for program in "$bench" "$sim" "$wizard"; do
    [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
replyDelay=0.01

source "$(dirname "$0")/../support/sim-run.sh"

startSim() {
    rm -f "$work/router"
    start_sim "$sim" "$work/router" --exit-after 300 --line-up-after 0 --pace --reply-after "$replyDelay" \
        --set S51=5552345001 --set S53=5552345002
}

cat >"$work/options.script" <<'SCRIPT'
expect-page "Welcome to the Corvane Setup Wizard!"
wait-until-enabled "Start" 5
click "Start"
wait-until-enabled "Next >" 120
click "Next >"
expect-page "Please select one of the following options."
click "Exit"
SCRIPT

for run in $(seq "$runs"); do
    for mode in no-quick quick; do
        startSim
        flag=""
        [ "$mode" = quick ] && flag=--quick
        "$bench" $flag "$work/router" >>"$work/bench-$mode"
        stop_sim
        startSim
        start=$(date +%s%N)
        "$wizard" "--$mode" --no-system-ports --port "$work/router" --headless \
            --script "$work/options.script" --transcript "$work/transcript" \
            || { echo "corvane-wizard --$mode failed"; cat "$work/transcript"; exit 1; }
        echo "$(( ($(date +%s%N) - start) / 1000000 ))" >>"$work/wizard-$mode"
        stop_sim
    done
done

# minimum and median of a column of numbers
stats() { sort -g | awk '{ v[NR] = $1 } END { printf "min %.3f median %.3f", v[1], v[int((NR + 1) / 2)] }'; }
field() { awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' "$2"; }

echo "corvane-sim --pace at 115200 bit/s, reply delay ${replyDelay} s; $runs runs; seconds"
for mode in no-quick quick; do
    echo "$mode:"
    echo "  probe                    $(field probe "$work/bench-$mode" | stats)"
    echo "  full read                $(field read "$work/bench-$mode" | stats)"
    echo "  Start to options page    $(awk '{ print $1 / 1000 }' "$work/wizard-$mode" | stats) (whole run)"
done
lines=$(field lines "$work/bench-quick" | head -n 1)
wire=$(field wire "$work/bench-quick" | head -n 1)
slow=$(field read "$work/bench-no-quick" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
fast=$(field read "$work/bench-quick" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
awk -v lines="$lines" -v wire="$wire" -v delay="$replyDelay" -v slow="$slow" -v fast="$fast" 'BEGIN {
    aim = 2 * (wire + lines * delay)
    printf "full read: %d lines, wire %.3f s + reply delays %.3f s; aim for quick <= %.3f s: %s\n",
        lines, wire, lines * delay, aim, (fast <= aim ? "met" : "NOT met")
    printf "full read: quick %.1f times faster (aim >= 10: %s)\n", slow / fast, (slow / fast >= 10 ? "met" : "NOT met")
}'
