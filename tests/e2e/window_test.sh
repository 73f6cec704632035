# The prologue every window test shares; source it, then call `window_test_begin TOOL...`.
# It skips the test (exit 77) when a tool is missing, makes $work (kept in $KEEP when set), and at
# exit stops the game ($game_pid) and the X server ($xvfb_pid) and removes $work. `fail` prints
# the tail of every log in $work and ends the test; `start_x SIZE [DPI]` starts our own X server
# (a running one is stopped first) and exports its DISPLAY; `wait_for FILE SECONDS PATTERN` waits
# for a line in a journal or log.

window_test_begin() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  xvfb_pid=""
  game_pid=""
  trap window_test_end EXIT
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export XDG_CONFIG_HOME="$work/config"  # the game's remembered settings stay the test's
}

window_test_end() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -e "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done
  exit 1
}

# Waits (up to $2 seconds) until the file $1 (a journal, a log) holds a line matching $3.
wait_for() {
  local file=$1 seconds=$2 pattern=$3
  for _ in $(seq 1 $((seconds * 10))); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The server names its display on the descriptor we give it. Servers starting at the same moment
# (other tests) can race it for a number, so a failed start is tried again.
start_x() {
  local size=$1 dpi=${2:-96}
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  display=""
  for _ in 1 2 3 4 5; do
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      read -r -t 0.1 -u "$displayfd" display && break || true
      kill -0 "$xvfb_pid" 2>/dev/null || break
    done
    exec {displayfd}<&-
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
    sleep 0.$((RANDOM % 5 + 1))
  done
  [ -n "$display" ] || fail "Xvfb named no display"
  export DISPLAY=":$display"
  screen_w=${size%x*}
  screen_h=${size#*x}
}
