#!/usr/bin/env bash
# The picture's shape and place in real windows, on virtual X screens of 1920x1080 (96 dpi) and
# 3840x2160 (192 dpi). The tall canvas (768x1024) is shown stretched back to 3:5, the wide one
# (1024x768) to 5:3, both whole, centred, with plum bars beside them. Checked on the game's own
# F12 screenshots: the default window opens in that shape fitted to the screen (twice the points
# on the dense one) and asks for a minimum size; F11 and --fullscreen fill the screen's height in
# both orientations, and the full-screen picture is sharp (edges at most 2 px wide: where full
# screen magnifies the pictures, their denser files are drawn). On the 1080 screen a click on a
# bar touches nothing, a click on the play button plays, and a window resized wide shows the tall
# canvas between bars.
# Usage: letterbox.sh GAME_EXECUTABLE PICTURE_BOX_EXECUTABLE [KEEP_DIR]
set -euo pipefail
game=$1
picture_box=$2
keep=${3:-}
bar="46 26 40"  # the game's bar colour
. "$(dirname "$0")/window_test.sh"
window_test_begin Xvfb xdotool xprop

# Starts the game with extra options; sets game_pid, window and the run's files under $work/$1.
start() {
  local name=$1; shift
  mkdir -p "$work/$name"
  journal="$work/$name/journal.jsonl"
  log="$work/$name.log"
  shots=0
  # Each start as a first start: no size or full screen remembered from the one before.
  XDG_CONFIG_HOME="$work/$name/config" "$game" --seconds 120 --data-dir "$work/$name" --journal "$journal" "$@" >"$log" 2>&1 &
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

# Waits until the window is $1 (WxH).
wait_geometry() {
  for _ in $(seq 1 50); do
    geometry=$(xdotool getwindowgeometry "$window" | grep -o '[0-9]*x[0-9]*$')
    [ "$geometry" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Takes a screenshot with F12 and checks that the picture in it is the whole canvas in its shown
# shape $2 (0.6 or 1.6667), centred, filling the window's height or width; returns its box in
# $box and its edge width in $edge.
shots=0
shot_and_check() {
  local label=$1 aspect=$2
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
  read -r sw sh left top right bottom edge <<<"$("$picture_box" "$file" $bar)"
  box="$left $top $right $bottom"
  echo "$label: screen ${sw}x${sh}, picture $left,$top to $right,$bottom ($((right - left))x$((bottom - top))), edges $edge px"
  awk -v sw="$sw" -v sh="$sh" -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" -v a="$aspect" -v label="$label" 'BEGIN {
    w = r - l; h = b - t
    if (w <= 0 || h <= 0) { print "FAIL: " label ": no picture"; exit 1 }
    if (w / h < a * 0.99 || w / h > a * 1.01) { printf "FAIL: %s: picture %dx%d is not %s wide to 1 high\n", label, w, h, a; exit 1 }
    if ((l - (sw - r)) ^ 2 > 4 || (t - (sh - b)) ^ 2 > 4) { printf "FAIL: %s: picture not centred\n", label; exit 1 }
    if (h < sh - 2 && w < sw - 2) { printf "FAIL: %s: picture fills neither the height nor the width\n", label; exit 1 }
  }' || fail "$label: bad picture box"
}

# The full-screen picture fills the screen's height, and it is drawn once at the screen's pixels,
# from pictures at least as dense as the screen shows them: its edges are at most 2 px wide.
check_full_screen() {
  local label=$1
  read -r left top right bottom <<<"$box"
  [ "$top" -eq 0 ] && [ "$bottom" -eq "$screen_h" ] || fail "$label: the picture $box does not fill the height"
  awk -v e="$edge" 'BEGIN { exit !(e > 0 && e <= 2) }' || fail "$label: edges $edge px wide, more than 2"
  echo "$label: edges at most 2 px: pass"
}

# The default window: the shape, fitted to the usable height (92 % of it, room for a frame), and
# the minimum size asked of the window manager ($2 by $3).
check_default_window() {
  local label=$1 min_w=$2 min_h=$3
  read -r left top right bottom <<<"$box"
  awk -v h="$((bottom - top))" -v sh="$screen_h" 'BEGIN { exit !(h >= sh * 0.88 && h <= sh * 0.93) }' ||
    fail "$label: the window's picture $box is not fitted to the screen's height $screen_h"
  xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: $min_w by $min_h" ||
    fail "$label: no minimum size $min_w by $min_h: $(xprop -id "$window" WM_NORMAL_HINTS | tr '\n' ' ')"
}

for screen in "1920x1080 96" "3840x2160 192"; do
  read -r size dpi <<<"$screen"
  start_x "$size" "$dpi"
  dense=$([ "$dpi" -gt 96 ] && echo 2 || echo 1)
  echo "screen $size at $dpi dpi"

  # 1. The tall canvas: the default window, then F11.
  start "tall-$dpi"
  shot_and_check "tall-window-$dpi" 0.6
  check_default_window "tall-window-$dpi" $((384 * dense)) $((640 * dense))
  # The default window is as sharp: on the dense screen it shows the pictures 1.55 times their 1x
  # size, so it draws their 2x files.
  awk -v e="$edge" 'BEGIN { exit !(e > 0 && e <= 2) }' || fail "tall-window-$dpi: edges $edge px wide, more than 2"
  xdotool key --window "$window" F11
  wait_geometry "$size" || fail "F11: the window is $geometry, not full screen"
  sleep 0.5
  shot_and_check "tall-full-screen-$dpi" 0.6
  check_full_screen "tall-full-screen-$dpi"
  if [ "$dense" -eq 1 ]; then
    read -r left top right bottom <<<"$box"
    # A click on the left bar touches nothing.
    xdotool mousemove --window "$window" $((left / 2)) 540 click 1
    sleep 1
    ! grep -q '"event":"touch"' "$journal" || fail "a click on the bar arrived as a touch"
    # The play button sits at canvas (477, 254) on the layer squeezed to 0.8 about y 512; the
    # canvas shows 1.25 times taller than wide.
    px=$(awk -v l="$left" -v r="$right" 'BEGIN { printf "%d", l + 477 * (r - l) / 768 }')
    py=$(awk -v t="$top" -v b="$bottom" 'BEGIN { printf "%d", b - (512 + (254 - 512) * 0.8) * (b - t) / 1024 }')
    xdotool mousemove --window "$window" "$px" "$py" click 1
    wait_for "$journal" 30 '"class":"LevelScreen"' || fail "a click on the play button did not play"
    grep '"event":"touch"' "$journal" | head -n 1
    # F11 again gives the window back; resized wide it shows the tall canvas between bars.
    xdotool key --window "$window" F11
    sleep 0.5
    xdotool windowsize "$window" 1200 700
    wait_geometry 1200x700 || fail "resize: the window is $geometry, not 1200x700"
    sleep 0.5
    shot_and_check "tall-resized-wide" 0.6
    read -r left top right bottom <<<"$box"
    [ "$top" -eq 0 ] && [ "$bottom" -eq 700 ] && [ "$left" -gt 300 ] || fail "resized: expected bars left and right, got $box"
  fi
  stop

  # 2. The wide canvas: at 96 dpi the default window then F11, at 192 started full screen.
  if [ "$dense" -eq 1 ]; then
    start "wide-$dpi" --landscape
    shot_and_check "wide-window-$dpi" 1.6667
    xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 640 by 384" || fail "wide window: no minimum size 640 by 384"
    xdotool key --window "$window" F11
    wait_geometry "$size" || fail "F11 in landscape: the window is $geometry, not full screen"
    sleep 0.5
    shot_and_check "wide-full-screen-$dpi" 1.6667
    check_full_screen "wide-full-screen-$dpi"
  else
    start "wide-$dpi" --landscape --fullscreen
    wait_geometry "$size" || fail "--fullscreen: the window is $geometry, not full screen"
    shot_and_check "wide-full-screen-$dpi" 1.6667
    check_full_screen "wide-full-screen-$dpi"
  fi
  read -r left top right bottom <<<"$box"
  awk -v w="$((right - left))" -v sw="$screen_w" 'BEGIN { exit !(w >= sw * 0.93) }' ||
    fail "wide full screen: the picture $box is not 5:3 across the screen"
  stop
done
echo "PASS"
