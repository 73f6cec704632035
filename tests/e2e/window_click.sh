#!/usr/bin/env bash
# Starts the game in a real window on a virtual X display, clicks a point of the window
# and checks that the touch reached the engine (the journal records it at the canvas point).
# Then checks that with no display at all the game says so and points to --headless.
# Usage: window_click.sh GAME_EXECUTABLE
set -euo pipefail
game=$1
. "$(dirname "$0")/window_test.sh"
window_test_begin Xvfb xdotool

# Without any display: one line naming --headless, and a failing exit status.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" >"$work/nodisplay.out" 2>&1
status=$?
set -e
if [ "$status" -eq 0 ] || ! grep -q -- "--headless" "$work/nodisplay.out"; then
  echo "FAIL: without a display the game exited with $status and said:"; cat "$work/nodisplay.out"; exit 1
fi

start_x 1280x1024

# Long enough for a slow, loaded machine to open the window and take the click and the F12.
"$game" --window 384x640 --seconds 25 --data-dir "$work/data" --journal "$work/journal.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Roselune$' | head -n 1) || true
if [ -z "$window" ]; then
  echo "FAIL: no Roselune window appeared"; cat "$work/game.log"; exit 1
fi
sleep 1
# A 384x640 window shows the 768x1024 canvas whole in its shown shape (3:5): half a pixel a
# point across, 0.625 up, so (96, 160) is canvas (192, 768).
xdotool mousemove --window "$window" 96 160 click 1
for _ in $(seq 1 100); do
  grep -q '"event":"touch".*"ended"' "$work/journal.jsonl" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q '"event":"touch"' "$work/journal.jsonl"; then
  echo "FAIL: the click never arrived as a touch"; cat "$work/game.log"; exit 1
fi
began=$(grep '"event":"touch"' "$work/journal.jsonl" | grep '"began"' | head -n 1)
echo "touch: $began"
echo "$began" | grep -Eq '"x":19[12](\.[0-9]+)?,"y":76[78](\.[0-9]+)?' || {
  echo "FAIL: the touch is not at canvas (192, 768)"; cat "$work/journal.jsonl"; exit 1; }

# F12 saves a screenshot in the writable directory; the game then ends on its own (--seconds)
# with a clean exit status.
xdotool key --window "$window" F12
set +e
wait "$game_pid"
status=$?
set -e
game_pid=""
if [ "$status" -ne 0 ]; then
  echo "FAIL: the game exited with $status"; cat "$work/game.log"; exit 1
fi
if ! ls "$work/data"/screenshot-*.png >/dev/null 2>&1; then
  echo "FAIL: F12 saved no screenshot"; cat "$work/game.log"; exit 1
fi
echo "PASS"
