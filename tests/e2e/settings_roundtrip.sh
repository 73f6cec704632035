#!/usr/bin/env bash
# What the desktop remembers, across a restart, on a virtual X display: the first run switches
# the sound off on the menu, is resized to 600x800 and goes full screen (F11); the settings file
# then says so, and the second run, started with no options, comes up full screen and silent,
# and F11 brings back the 600x800 window. A damaged settings file is set aside with one line
# and the game starts on the defaults.
# Usage: settings_roundtrip.sh GAME_EXECUTABLE
set -euo pipefail
game=$1
. "$(dirname "$0")/window_test.sh"
window_test_begin Xvfb xdotool
start_x 1280x1024
settings="$XDG_CONFIG_HOME/roselune/settings.ini"

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Starts a run named $1 (its journal $work/$1.jsonl); sets game_pid and window.
start() {
  local name=$1; shift
  "$game" --seconds 60 --data-dir "$work/$name" --journal "$work/$name.jsonl" "$@" >"$work/$name.log" 2>&1 &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Roselune$' | head -n 1) || true
  [ -n "$window" ] || fail "$name: no Roselune window appeared"
  wait_for "$work/$name.jsonl" 60 '"class":"MainScreen"' || fail "$name: the main menu never showed"
}
stop() {
  kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=""
}
silent='"event":"volume","which":"music","value":1.175494'

# ---- first run: sound off, 600x800, full screen --------------------------------------------
start first
sleep 2.5  # the menu takes touches 2 s after it shows
read -r w h < <(geometry | tr 'x' ' ')
# The sound button: (68, 620) in the menu layer, squeezed by 0.8 about the canvas middle, on the
# 768x1024 canvas shown stretched back to 768x1280 and fitted whole into the window.
x=$(awk -v w="$w" -v h="$h" 'BEGIN { s = (w / 768 < h / 1280) ? w / 768 : h / 1280;
  printf "%d", (w - 768 * s) / 2 + 68 * s }')
y=$(awk -v w="$w" -v h="$h" 'BEGIN { s = (w / 768 < h / 1280) ? w / 768 : h / 1280;
  printf "%d", (h - 1280 * s) / 2 + (1024 - (512 + (620 - 512) * 0.8)) * 1.25 * s }')
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for "$work/first.jsonl" 10 "$silent" || fail "the click on the sound button did not silence the game"
xdotool windowsize "$window" 600 800
for _ in $(seq 1 50); do [ "$(geometry)" = "600x800" ] && break; sleep 0.1; done
sleep 0.5
xdotool key --window "$window" F11
for _ in $(seq 1 50); do [ "$(geometry)" = "1280x1024" ] && break; sleep 0.1; done
[ "$(geometry)" = "1280x1024" ] || fail "F11 did not make the window full screen: $(geometry)"
stop  # SIGTERM: the game closes as it would from its window's close button
echo "settings after the first run:"; cat "$settings"
grep -qx "sound=off" "$settings" || fail "the sound switch was not remembered"
grep -qx "fullscreen=on" "$settings" || fail "full screen was not remembered"
grep -qx "window=600x800" "$settings" || fail "the window's size was not remembered"
grep -q "^position=" "$settings" || fail "the window's place was not remembered"

# ---- second run, no options: full screen and silent; F11 gives back 600x800 -----------------
start second
[ "$(geometry)" = "1280x1024" ] || fail "the second run did not start full screen: $(geometry)"
grep -q "$silent" "$work/second.jsonl" || fail "the second run did not start with the sound off"
# Nothing was touched: the silence is the launch's, set before the first touch.
! grep -q '"event":"touch"' "$work/second.jsonl" || fail "a touch reached the second run"
sleep 0.5
xdotool key --window "$window" F11
for _ in $(seq 1 50); do [ "$(geometry)" = "600x800" ] && break; sleep 0.1; done
[ "$(geometry)" = "600x800" ] || fail "F11 did not bring back the 600x800 window: $(geometry)"
stop
grep -qx "fullscreen=off" "$settings" || fail "leaving full screen was not remembered"
grep -qx "sound=off" "$settings" || fail "the sound switch was lost"

# ---- a damaged file: set aside with one line, the defaults used ------------------------------
printf 'sound=off\nwindow=600x\n' >"$settings"
start damaged
stop
grep -c "settings: ignoring the damaged $settings (line 2: window wants WIDTHxHEIGHT" "$work/damaged.log" |
  grep -qx 1 || fail "the damaged file was not named in one line"
grep -q '"tag":"settings","text":"ignoring the damaged' "$work/damaged.jsonl" || fail "the journal lacks the damaged file's line"
! grep -q "$silent" "$work/damaged.jsonl" || fail "the damaged file's sound=off was used"
[ -f "$settings.bad" ] || fail "the damaged file was not kept aside"
grep -qx "sound=on" "$settings" || fail "the defaults were not written back"
echo "PASS"
