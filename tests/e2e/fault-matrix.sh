#!/usr/bin/env bash
# One row of the fault matrix (fault-matrix.rows): corvane-sim with the row's fault, the wizard
# headless on it with the row's script. The row holds when the wizard ends with status 0 (every
# expectation of the script met: no crash, no hang), shows the row's message (or none), takes no
# longer than the row's bound, leaves every file it was given as it was, and leaves the port
# usable: a second search on the same link, on the same simulator or on a fresh one, finds the
# router. The row's result goes to RESULTS/ROW.
# Usage: fault-matrix.sh WIZARD SIM ROWS ROW RESULTS
#        fault-matrix.sh --table ROWS RESULTS    (prints the table of every row's result and
#                                                 keeps it as RESULTS.txt; fails unless every
#                                                 row ran and held)
set -euo pipefail

# The fields of a row, and its script with each "use NAME" replaced by the block [@NAME].
row_field() { # ROWS ROW FIELD
  awk -v row="[$2]" -v field="$3" '
    /^\[/ { inside = ($0 == row); next }
    inside && index($0, field ": ") == 1 { print substr($0, length(field) + 3); exit }' "$1"
}
row_script() { # ROWS ROW
  awk -v row="[$2]" '
    { lines[NR] = $0 }
    function emit(name,   i, on, text) {
      on = 0
      for (i = 1; i <= NR; ++i) {
        if (lines[i] ~ /^\[/) { on = (lines[i] == name); continue }
        if (!on || lines[i] !~ /^  /) continue
        text = substr(lines[i], 3)
        if (text ~ /^use /) emit("[@" substr(text, 5) "]"); else print text
      }
    }
    END { emit(row) }' "$1"
}

rowFormat='%-26s %-24s %-27s %-66s %6s %s%s\n'

if [ "$1" = --table ]; then
  # Also kept beside the results, as RESULTS.txt.
  rows="$2" results="$3"
  names=$(sed -n 's/^\[\([^@].*\)\]$/\1/p' "$rows")
  [ -n "$names" ] || { echo "no rows in $rows"; exit 1; }
  {
    printf "$rowFormat" row flow fault "message (its first sentences)" "wall s" "port afterwards" ""
    for name in $names; do
      if [ -f "$results/$name" ]; then cat "$results/$name"; else printf '%-26s (not run)\n' "$name"; fi
    done
  } | tee "$results.txt"
  # A table of rows that never ran, or of rows that failed, shows nothing held.
  notRun=$(grep -c ' (not run)$' "$results.txt" || true)
  failed=$(grep -c ' FAILED: ' "$results.txt" || true)
  [ "$notRun" -eq 0 ] && [ "$failed" -eq 0 ] || { echo "$notRun rows not run, $failed rows failed"; exit 1; }
  exit 0
fi

wizard="$1" sim="$2" rows="$3" row="$4" results="$5"
source "$(dirname "$0")/../support/sim-run.sh"
mkdir -p "$results"
rm -f "$results/$row"

flow=$(row_field "$rows" "$row" flow)
fault=$(row_field "$rows" "$row" fault)
read -r -a simOptions <<<"$(row_field "$rows" "$row" sim)"
bound=$(row_field "$rows" "$row" bound)
next=$(row_field "$rows" "$row" next)
message=$(row_field "$rows" "$row" message)
read -r -a wizardOptions <<<"$(row_field "$rows" "$row" wizard)"
[ -n "$flow" ] && [ -n "$bound" ] && [ -n "$next" ] && [ -n "$message" ] || { echo "no row $row in $rows"; exit 2; }

# The wizard's own folders, its settings (those of corvane-sim's defaults) and the files a row
# works with, all in the scratch folder: the row's files must come out as they went in.
home="$work/home"
mkdir -p "$home/.config" "$home/files"
cat >"$home/settings.ini" <<'INI'
[Test]
DefaultTestNumber=18005550100

[Registration]
DialNumber=18005550199
Account=registration
Password=plover
Host=register.corvane.example
HostPrompt="(corvreg 1) "
INI
# In the script and the message, @FILES@ names the folder of these files.
row_script "$rows" "$row" | sed "s|@FILES@|$home/files|g" >"$home/files/row.script"
message="${message//@FILES@/$home/files}"
# A firmware image for the download rows: 16 KiB, a few seconds on the line.
head -c 16384 /dev/urandom >"$home/files/firmware.cv7"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" CORVANE_SETTINGS="$home/settings.ini"
sums() { (cd "$home" && find . -type f -print0 | xargs -0 sha256sum | sort); }
sums >"$work/before"

failures=()
fail() { failures+=("$1"); echo "ROW FAILED: $1"; }

# The wizard headless on the link, driven by SCRIPT, ended by force after LIMIT seconds.
runWizard() { # SCRIPT TRANSCRIPT LIMIT [OPTION]...
  local script="$1" transcript="$2" limit="$3" status=0
  shift 3
  timeout -k 5 "$limit" "$wizard" --headless --no-system-ports --port "$work/router" \
    --script "$script" --transcript "$transcript" "$@" || status=$?
  return "$status"
}

start_sim "$sim" "$work/router" --log "$work/sim.log" "${simOptions[@]}"
echo "row $row: $flow x $fault; corvane-sim ${simOptions[*]}; corvane-wizard ${wizardOptions[*]}"
cat -n "$home/files/row.script"

start=$(date +%s.%N)
status=0
runWizard "$home/files/row.script" "$work/transcript" "$((bound + 60))" "${wizardOptions[@]}" || status=$?
end=$(date +%s.%N)
wall=$(printf '%.1f' "$(echo "$end - $start" | bc)")
cat "$work/transcript"
echo "wall time: $wall s (bound $bound s)"
# What the router heard, runs of a line counted, the start of the search left out.
echo "the router heard (the last 30 kinds of line):"
sed -n 's/^\([0-9.]*\) cmd /\1 /p' "$work/sim.log" | awk '$2 != last { if (n) print n "x " first " " last; n = 0; first = $1 } { last = $2; ++n } END { if (n) print n "x " first " " last }' | tail -n 30

case "$status" in
0) ;;
124 | 137) fail "the wizard hung (ended after $((bound + 60)) s)" ;;
1) fail "an expectation of the script failed" ;;
*) fail "the wizard ended with status $status" ;;
esac
[ "$(echo "$wall <= $bound" | bc)" = 1 ] || fail "took $wall s, more than $bound s"

# The message: the first box the wizard showed (its text as the transcript quotes it), or none.
shown=$(sed -n 's/^message "[^"]*" "\(.*\)"$/\1/p' "$work/transcript" | head -n 1)
if [ "$message" = none ]; then
  [ -z "$shown" ] || fail "a message was shown: $shown"
elif [ "${shown#"$message"}" = "$shown" ]; then
  fail "the message was \"${shown:-none}\", not \"$message\""
fi

# No file lost or changed (the wizard may add files of its own).
sums >"$work/after"
lost=$(comm -23 "$work/before" "$work/after" || true)
[ -z "$lost" ] || fail "files lost or changed: $lost"

# The port afterwards: the same simulator if the row says so and it still runs, else a fresh
# healthy one on the same link.
if [ "$next" != same ] || ! kill -0 "$simPid" 2>/dev/null; then
  stop_sim
  next=fresh
  start_sim "$sim" "$work/router" --line-up-after 0
fi
cat >"$work/search.script" <<'SCRIPT'
wait-until-enabled "Start" 5
click "Start"
# Step 3 begins once the router was found.
wait-until-enabled 1050 15
click "Exit"
SCRIPT
afterwards="found on the $next simulator"
if ! runWizard "$work/search.script" "$work/search.transcript" 40; then
  cat "$work/search.transcript"
  afterwards="NOT found on the $next simulator"
  fail "the next search on the link did not find the router"
fi

shownCell=none
shown="${shown//$home\/files/@FILES@}"
if [ -n "$shown" ]; then
  # One line: the line ends as blanks, the text cut after its first two sentences.
  shownCell=$(printf '%s' "$shown" | sed 's/\\n\(\\n\)*/ /g; s/^\([^.]*\.[^.]*\.\).*/\1/')
  shownCell="\"$shownCell\""
fi
verdict=""
[ "${#failures[@]}" -eq 0 ] || verdict=" FAILED: ${failures[*]}"
printf "$rowFormat" "$row" "$flow" "$fault" "$shownCell" "$wall" "$afterwards" "$verdict" | tee "$results/$row"
[ "${#failures[@]}" -eq 0 ]
