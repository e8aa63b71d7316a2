#!/bin/bash
# Starts the wizard in a real X window (Xvfb), presses Start and then Exit with real X input
# (xdotool), and checks that the program went through both pages and ended.
# Usage: window-smoke.sh WIZARD OUTPUT_DIR
set -u
wizard=$1
out=$2
for tool in Xvfb xdotool; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool)"
        exit 77
    fi
done
mkdir -p "$out"
transcript=$out/transcript.txt
rm -f "$transcript"

xvfbPid= wizardPid=
cleanup() {
    [ -n "$wizardPid" ] && kill "$wizardPid" 2> /dev/null
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2> /dev/null
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2> "$out/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
display=$(head -1 "$out/display")
[ -n "$display" ] || { echo "FAILED: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb

# Waits until the transcript has a line matching $1, at most $2 tenths of a second.
await() {
    for _ in $(seq "$2"); do
        grep -q "$1" "$transcript" 2> /dev/null && return 0
        sleep 0.1
    done
    echo "FAILED: no line matching '$1' in the transcript:"
    cat "$transcript"
    exit 1
}

# The demo router answers at once, so no message box comes between the two clicks.
"$wizard" --demo --transcript "$transcript" > "$out/wizard.log" 2>&1 &
wizardPid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^Corvane Setup Wizard$" 2> /dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAILED: no wizard window"; cat "$out/wizard.log"; exit 1; }
xdotool windowfocus "$window"

# Buttons on the page's bottom line (x = 116 + 122 and 116 + 193, y = 234, 50 x 14 dialog
# units): their centres in pixels at 1.5 x 1.625 pixels per unit.
click() { xdotool mousemove --window "$window" "$1" 391 click 1; }
await 'page "Welcome to the Corvane Setup Wizard!"' 100
sleep 0.3 # Start is enabled on the page's first timer tick
click 394
await 'page "Corvane Search"' 100
click 501

for _ in $(seq 150); do kill -0 "$wizardPid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$wizardPid" 2> /dev/null; then
    echo "FAILED: the wizard still runs after Exit"
    cat "$transcript"
    exit 1
fi
wait "$wizardPid"
status=$?
wizardPid=
cat "$transcript"
[ "$status" -eq 0 ] || { echo "FAILED: the wizard ended with $status"; cat "$out/wizard.log"; exit 1; }
echo "PASSED"
