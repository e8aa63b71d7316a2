#!/usr/bin/env bash
# Provisions every Corvane router on a USB hub from one saved configuration file: writes the
# file into all of them at once with corvane, then prints each router's port and serial number.
# The ports are those given, else every /dev/serial/by-id link, else every /dev/ttyUSB* device.
# Exits with corvane's status (0 only when every router took the file). Needs jq; CORVANE names
# the program when it is not the corvane on PATH.
# Usage: provision-hub.sh [-j JOBS] FILE [PORT...]
set -euo pipefail

usage() {
  echo "Usage: $(basename "$0") [-j JOBS] FILE [PORT...]" >&2
  echo "  -j JOBS  provision at most JOBS routers at once (default: all of them)" >&2
  exit 2
}

jobs=""
while getopts "j:h" option; do
  case "$option" in
  j) jobs="$OPTARG" ;;
  *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
file="$1"
shift
corvane="${CORVANE:-corvane}"
command -v jq >/dev/null || { echo "$(basename "$0"): jq is needed to read the serial numbers" >&2; exit 2; }

ports=("$@")
if [ ${#ports[@]} -eq 0 ]; then
  shopt -s nullglob
  ports=(/dev/serial/by-id/*)
  [ ${#ports[@]} -gt 0 ] || ports=(/dev/ttyUSB*)
  shopt -u nullglob
fi
[ ${#ports[@]} -gt 0 ] || { echo "$(basename "$0"): no serial port found; name the ports" >&2; usage; }

# Only these ports, so that no other serial device is probed.
options=(--no-system-ports --jobs "${jobs:-${#ports[@]}}")
for port in "${ports[@]}"; do
  options+=(--port "$port")
done

status=0
"$corvane" "${options[@]}" restore "$file" || status=$?
[ "$status" -eq 0 ] || exit "$status"

# One object for one router, an array of them for several.
json="$("$corvane" "${options[@]}" --quiet --json show)" || status=$?
if [ -n "$json" ]; then
  jq -r 'if type == "array" then .[] else . end
         | "\(.port)  \(.general.serial_number // .serial_number // "-")"' <<<"$json"
fi
exit "$status"
