# Sourced by the end-to-end scripts: a scratch folder `work` removed on exit, and corvane-sim.
work="$(mktemp -d)"
simPid=""
cleanup() {
  [ -n "$simPid" ] && kill "$simPid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_sim SIM LINK [OPTION]...: corvane-sim in the background with its port linked at LINK,
# waited for until the link is there.
start_sim() {
  local sim="$1" link="$2"
  shift 2
  "$sim" --link "$link" "$@" >"$work/sim.out" 2>&1 &
  simPid=$!
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  [ -e "$link" ] || { echo "corvane-sim did not start"; cat "$work/sim.out"; exit 1; }
}

# stop_sim: ends the corvane-sim of start_sim and waits for it.
stop_sim() {
  kill "$simPid" 2>/dev/null || true
  wait "$simPid" 2>/dev/null || true
  simPid=""
}
