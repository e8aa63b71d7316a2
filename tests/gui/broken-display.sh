#!/bin/bash
# Displays that are named but do not take the wizard: each must give the no-display message and
# status 2, never Qt's abort. The last case is an X server that refuses this client (another
# user's display); it needs Xvfb and xauth and is left out without them.
# Usage: broken-display.sh WIZARD OUTPUT_DIR
set -u
wizard=$1
out=$2
mkdir -p "$out"
failed=0

# Runs the wizard in the environment given as arguments and checks how it ended.
expectNoDisplay() {
    local what=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$wizard" --no-system-ports > "$out/run.log" 2>&1
    local status=$?
    if [ "$status" -eq 2 ] && grep -q "no display to show the wizard on" "$out/run.log"; then
        echo "ok: $what"
    else
        echo "FAILED: $what: status $status"
        cat "$out/run.log"
        failed=1
    fi
}

# A display number that nothing serves on this machine.
free=
for n in $(seq 190 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free=$n; break; }
done
expectNoDisplay "a local display nothing listens on" DISPLAY=":$free"
expectNoDisplay "a display over TCP that nothing listens on" DISPLAY="127.0.0.1:$free"
expectNoDisplay "a Wayland socket that is not there" XDG_RUNTIME_DIR="$out" WAYLAND_DISPLAY=corvane-no-compositor
expectNoDisplay "QT_QPA_PLATFORM=xcb with a display that is not there" QT_QPA_PLATFORM=xcb DISPLAY=":$free"

if command -v Xvfb > /dev/null && command -v xauth > /dev/null; then
    cookies=$out/server.auth
    rm -f "$cookies" "$out/display"
    xauth -f "$cookies" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2> /dev/null
    exec 3> "$out/display"
    Xvfb -displayfd 3 -auth "$cookies" -nolisten tcp 2> "$out/xvfb.log" &
    xvfbPid=$!
    trap 'kill $xvfbPid 2> /dev/null' EXIT
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    display=$(head -1 "$out/display")
    if [ -n "$display" ]; then
        expectNoDisplay "an X server that refuses this client" DISPLAY=":$display" XAUTHORITY=/dev/null
    else
        echo "FAILED: Xvfb did not start"
        cat "$out/xvfb.log"
        failed=1
    fi
else
    echo "left out: an X server that refuses this client (needs Xvfb and xauth)"
fi
exit $failed
