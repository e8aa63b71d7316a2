#!/usr/bin/env bash
# What the wizard is handed to read that it must not read, or not whole: a directory, a FIFO or a
# device as the script or the settings file, a settings file named but missing or with a line that
# reading would pass over, standard input without end, the transcript named as the script. Each
# is bad usage (exit 2) with a message naming the path and why, and nothing hangs
# or is overwritten; a script on standard input that is fine runs.
# Usage: unreadable-inputs.sh WIZARD GOOD-SCRIPT
set -uo pipefail
wizard="$1" good="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
cp "$good" "$work/script"
ln -s "$work/script" "$work/script-link"
failures=0

# expect STATUS PATTERN [VAR=VALUE ...] -- ARGS...: runs the wizard headless (at most 20 s).
expect() {
  local status="$1" pattern="$2"; shift 2
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  local output got
  output="$(env "${env[@]}" timeout 20 "$wizard" --headless --no-system-ports "$@" 2>&1 </dev/null)"
  got=$?
  if [ "$got" != "$status" ] || ! grep -qF -- "$pattern" <<<"$output"; then
    echo "FAILED: $* (${env[*]}): exit $got, expected $status with '$pattern'; output:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

expect 2 "cannot read $work: Is a directory" -- --script "$work"
expect 2 "cannot read $work/fifo: Is a FIFO (named pipe), not a regular file" -- --script "$work/fifo"
expect 2 "cannot read /dev/zero: Is a device, not a regular file" -- --script /dev/zero
expect 2 "--transcript $work/script is the script file itself" -- --script "$work/script" --transcript "$work/script"
expect 2 "--transcript $work/script-link is the script file itself" -- --script "$work/script" --transcript "$work/script-link"
cmp -s "$good" "$work/script" || { echo "FAILED: the script was overwritten"; failures=$((failures + 1)); }
for settings in "$work/fifo" /dev/zero "$work"; do
  expect 2 "cannot read the settings file $settings: " CORVANE_SETTINGS="$settings" -- --script "$work/script"
done
expect 2 "cannot read the settings file $work/missing.ini: No such file or directory" \
  CORVANE_SETTINGS="$work/missing.ini" -- --script "$work/script"
# A relative name is told as the absolute path it was taken for.
expect 2 "cannot read the settings file $PWD/missing.ini: No such file or directory" \
  CORVANE_SETTINGS=missing.ini -- --script "$work/script"
printf '[Test]\r\nDefaultTestNumber=1\r\n[Link\r\n' >"$work/section.ini"
printf '; comment\n[Test]\nDefaultTestNumber\n' >"$work/equals.ini"
printf '[Test]\n\n[Link]\nQuickReplies = yes\n' >"$work/quick.ini"
expect 2 "$work/section.ini:3: \"[Link\" is not a section: it has no \"]\"" CORVANE_SETTINGS="$work/section.ini" -- --script "$work/script"
expect 2 "$work/equals.ini:3: \"DefaultTestNumber\" is not a setting: it has no \"=\"" CORVANE_SETTINGS="$work/equals.ini" -- --script "$work/script"
expect 2 "$work/quick.ini:4: QuickReplies is \"yes\"; it takes 0 or 1" CORVANE_SETTINGS="$work/quick.ini" -- --script "$work/script"

# Standard input: bounded like a file, and a good script there runs.
output="$(timeout 20 "$wizard" --headless --no-system-ports --script - </dev/zero 2>&1)"
status=$?
if [ "$status" != 2 ] || ! grep -qF "cannot read standard input: larger than" <<<"$output"; then
  echo "FAILED: --script - from /dev/zero: exit $status: $output"; failures=$((failures + 1))
fi
output="$(timeout 20 "$wizard" --headless --no-system-ports --script - --transcript - <"$good" 2>&1)"
status=$?
if [ "$status" != 0 ] || ! grep -qF 'click "Exit"' <<<"$output"; then
  echo "FAILED: --script - with a good script: exit $status: $output"; failures=$((failures + 1))
fi
exit $((failures > 0))
