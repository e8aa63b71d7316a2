#!/bin/bash
# Plays one user script headless and in the window (Qt's offscreen platform) and compares the
# two transcripts: the window must behave exactly as the headless desktop does.
# Usage: same-transcript.sh WIZARD SCRIPT OUTPUT_DIR
set -u
wizard=$1
script=$2
out=$3
mkdir -p "$out"
"$wizard" --no-system-ports --headless --script "$script" --transcript "$out/headless.txt"
headless=$?
QT_QPA_PLATFORM=offscreen "$wizard" --no-system-ports --script "$script" --transcript "$out/window.txt" \
    --screenshots "$out/screenshots" 2> "$out/window.log"
window=$?
if [ "$headless" -ne 0 ] || [ "$window" -ne 0 ]; then
    echo "FAILED: headless ended with $headless, the window with $window"
    cat "$out/headless.txt" "$out/window.log"
    exit 1
fi
if ! diff -u "$out/headless.txt" "$out/window.txt"; then
    echo "FAILED: the transcripts differ"
    exit 1
fi
echo "PASSED: $(wc -l < "$out/window.txt") transcript lines alike"
