# Sourced by the end-to-end scripts: a scratch folder `work` removed on exit, and corvane-sim.
work="$(mktemp -d)"
# The user's own files (the registration record) stay in the scratch folder, never in ~/.config.
export XDG_CONFIG_HOME="$work/config"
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

# run_wizard WIZARD SCRIPT headless|window [SCREENSHOT_DIR]: the wizard on the router at
# $work/router, driven by SCRIPT; prints its transcript and wall time and fails the run unless it
# ended with status 0. The window run is offscreen, with a screenshot of every page and popup.
# The array wizard_options, when set, holds more options for the wizard.
run_wizard() {
  local wizard="$1" script="$2" mode="$3" shots="${4:-}"
  local args=(--no-system-ports --port "$work/router" --script "$script" --transcript "$work/transcript"
    ${wizard_options[@]+"${wizard_options[@]}"})
  if [ "$mode" = headless ]; then
    args+=(--headless)
  else
    export QT_QPA_PLATFORM=offscreen
    rm -rf "$shots"; mkdir -p "$shots"
    args+=(--screenshots "$shots")
  fi
  local start end status=0
  start=$(date +%s.%N)
  "$wizard" "${args[@]}" || status=$?
  end=$(date +%s.%N)
  cat "$work/transcript"
  echo "wall time: $(echo "$end - $start" | bc 2>/dev/null || echo "?") s"
  [ "$status" -eq 0 ] || { echo "corvane-wizard ended with $status"; exit 1; }
}
