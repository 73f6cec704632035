#!/usr/bin/env bash
# On a 1920x1080 virtual X display: the default window, the same window after F11, after F11 again
# and a resize to a wide shape, and a game started with --fullscreen each show the whole tall
# canvas (768x1024) centred, proportions kept, with bars in the bar colour; a click on a bar
# touches nothing and a click on the play button plays. Screenshots are the game's own (F12).
# Usage: letterbox.sh GAME_EXECUTABLE PICTURE_BOX_EXECUTABLE [KEEP_DIR]
set -euo pipefail
game=$1
picture_box=$2
keep=${3:-}
bar="46 26 40"  # the game's bar colour
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; tail -n 20 "$f"; done; exit 1; }

# Our own X server; it names its display on the descriptor we give it. Servers starting at the
# same moment (other tests) can race it for a number, so a failed start is tried again.
display=""
for _ in 1 2 3 4 5; do
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# Waits (up to $2 seconds) until the journal $1 holds a line matching $3.
wait_for() {
  local journal=$1 seconds=$2 pattern=$3
  for _ in $(seq 1 $((seconds * 10))); do
    grep -q -- "$pattern" "$journal" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Starts the game with extra options; sets game_pid, window and the run's files under $work/$1.
start() {
  local name=$1; shift
  mkdir -p "$work/$name"
  journal="$work/$name/journal.jsonl"
  log="$work/$name.log"
  shots=0
  # Each start as a first start: no size or full screen remembered from the one before.
  XDG_CONFIG_HOME="$work/$name/config" "$game" --seconds 90 --data-dir "$work/$name" --journal "$journal" "$@" >"$log" 2>&1 &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Roselune$' | head -n 1) || true
  [ -n "$window" ] || fail "$name: no Roselune window appeared"
  # The main menu takes touches 2 s after it shows.
  wait_for "$journal" 60 '"class":"MainScreen"' || fail "$name: the main menu never showed"
  sleep 2.5
}

stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# Takes a screenshot with F12 and checks that the picture in it is the whole 3:4 canvas,
# centred, filling the window's height or width, and returns its box in $box.
shots=0
shot_and_check() {
  local name=$1 label=$2
  shots=$((shots + 1))
  xdotool key --window "$window" F12
  local file=""
  for _ in $(seq 1 100); do
    file=$(grep -o 'screenshot saved: .*' "$log" | sed -n "${shots}p" | sed 's/screenshot saved: //') || true
    [ -n "$file" ] && [ -s "$file" ] && break
    sleep 0.1
  done
  [ -n "$file" ] || fail "$label: F12 saved no screenshot"
  [ -n "$keep" ] && cp "$file" "$keep/$label.png"
  read -r sw sh left top right bottom <<<"$("$picture_box" "$file" $bar)"
  box="$left $top $right $bottom"
  echo "$label: screen ${sw}x${sh}, picture $left,$top to $right,$bottom"
  awk -v sw="$sw" -v sh="$sh" -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" -v label="$label" 'BEGIN {
    w = r - l; h = b - t
    if (w <= 0 || h <= 0) { print "FAIL: " label ": no picture"; exit 1 }
    if (w / h < 0.75 * 0.99 || w / h > 0.75 * 1.01) { printf "FAIL: %s: picture %dx%d is not 3:4\n", label, w, h; exit 1 }
    if ((l - (sw - r)) ^ 2 > 4 || (t - (sh - b)) ^ 2 > 4) { printf "FAIL: %s: picture not centred\n", label; exit 1 }
    if (h < sh - 2 && w < sw - 2) { printf "FAIL: %s: picture fills neither the height nor the width\n", label; exit 1 }
  }' || fail "$label: bad picture box"
}

# 1. The default window, then the same window full screen.
start window
shot_and_check window default-window
xdotool key --window "$window" F11
for _ in $(seq 1 50); do
  geometry=$(xdotool getwindowgeometry "$window" | grep -o '[0-9]*x[0-9]*$')
  [ "$geometry" = "1920x1080" ] && break
  sleep 0.1
done
[ "$geometry" = "1920x1080" ] || fail "F11: the window is $geometry, not full screen"
sleep 0.5
shot_and_check window after-f11
read -r left top right bottom <<<"$box"
[ "$left" -gt 500 ] && [ "$right" -lt 1420 ] || fail "after F11: expected bars left and right, got $box"

# A click on the left bar touches nothing.
xdotool mousemove --window "$window" $((left / 2)) 540 click 1
sleep 1
! grep -q '"event":"touch"' "$journal" || fail "a click on the bar arrived as a touch"
# The play button sits at canvas (477, 254) on the layer squeezed to 0.8 about y 512.
scale=$(awk -v t="$top" -v b="$bottom" 'BEGIN { print (b - t) / 1024 }')
px=$(awk -v l="$left" -v s="$scale" 'BEGIN { printf "%d", l + 477 * s }')
py=$(awk -v b="$bottom" -v s="$scale" 'BEGIN { printf "%d", b - (512 + (254 - 512) * 0.8) * s }')
xdotool mousemove --window "$window" "$px" "$py" click 1
wait_for "$journal" 30 '"class":"LevelScreen"' || fail "a click on the play button did not play"
grep '"event":"touch"' "$journal" | head -n 1

# F11 again gives the window back; resized to a wide shape it shows the canvas whole as well.
xdotool key --window "$window" F11
sleep 0.5
xdotool windowsize "$window" 1000 500
for _ in $(seq 1 50); do
  geometry=$(xdotool getwindowgeometry "$window" | grep -o '[0-9]*x[0-9]*$')
  [ "$geometry" = "1000x500" ] && break
  sleep 0.1
done
[ "$geometry" = "1000x500" ] || fail "resize: the window is $geometry, not 1000x500"
sleep 0.5
shot_and_check window resized
read -r left top right bottom <<<"$box"
[ "$top" -eq 0 ] && [ "$bottom" -eq 500 ] && [ "$left" -gt 100 ] || fail "resized: expected bars left and right, got $box"
stop

# 2. Started full screen: still the tall canvas.
start fullscreen --fullscreen
shot_and_check fullscreen fullscreen
read -r left top right bottom <<<"$box"
[ $((right - left)) -lt 900 ] || fail "--fullscreen: the picture $box is not the tall canvas"
stop
echo "PASS"
