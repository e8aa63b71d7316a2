#!/usr/bin/env bash
# corvane's bash completion offers, for a table of command lines, exactly the words expected:
# the commands, the options of the program and of the command at hand, the values of --mode and
# of the on/off options, and file names where a file is due.
# Usage: completion.sh COMPLETION_FILE
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
touch "$work/CV7.cfg" "$work/CV7.old" "$work/firmware.cv7"
# shellcheck source=/dev/null
source "$1"

status=0
# check EXPECTED WORD...: the completion of the command line WORD... (the last one being
# completed) is the words of EXPECTED, in any order.
check() {
  local expected="$1"
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _corvane corvane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got="$(printf '%s\n' ${COMPREPLY[@]+"${COMPREPLY[@]}"} | sort | xargs)"
  expected="$(printf '%s\n' $expected | sort | xargs)"
  if [ "$got" != "$expected" ]; then
    echo "FAILED: corvane $(printf '[%s] ' "${@:2}")"
    echo "  expected: $expected"
    echo "  got:      $got"
    status=1
  fi
}

global="--port --no-system-ports --speed --jobs --json --log --quick --no-quick --quiet --help --version"
check "ports show save restore flash call configure register at" corvane ""
check "save show" corvane s
# Options before the command, and an option's value, are not taken for the command.
check "restore register" corvane --quiet --port /dev/ttyUSB3 re
check "$global" corvane show -
check "--channel1 --channel2" corvane --json configure --ch
check "--record" corvane register --rec
check "--outside-line-prefix" corvane call --out
check "mp mp+ ppp v120" corvane configure --mode ""
check "mp mp+" corvane configure --mode mp
check "v120" corvane configure --mode = v
check "on off" corvane configure --auto --phone-port2 ""
check "" corvane configure --switch ""
check "$work/CV7.cfg $work/CV7.old" corvane save "$work/CV7"
check "$work/CV7.cfg" corvane --port "$work/CV7.old" restore "$work/CV7.c"
check "$work/firmware.cv7" corvane flash "$work/f"
check "$work/CV7.cfg" corvane --log "$work/CV7.c"
# A port outside /dev/ttyUSB*, /dev/ttyACM* and /dev/serial/by-id is completed as a file.
check "$work/CV7.old" corvane --port "$work/CV7.o"
check "$work/firmware.cv7" corvane register --record "$work/fi"
# After the file only the options are left; the arguments of at are the user's own.
check "--json" corvane save "$work/CV7.cfg" --js
check "$global" corvane save "$work/CV7.cfg" ""
check "" corvane at ATI3 ""
[ "$status" -eq 0 ] && echo "every command line completes as expected"
exit $status
