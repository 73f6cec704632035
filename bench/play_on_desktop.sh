#!/bin/sh
# Plays one of the headless input scripts on the desktop window through xdotool and prints the
# game's resident memory in MB when the script ends (for the memory figures after a level).
#   DISPLAY=:N bench/play_on_desktop.sh build/release/game/roselune tests/game/scripts/chat_full.txt
# With no window manager the 768x1024 window sits at the top centre of the screen, one window
# pixel per canvas point. JOURNAL=file keeps the game's journal, to check where the script got to.
exe=$1 script=$2
"$exe" --window 768x1024 --data-dir "$(mktemp -d)" --journal "${JOURNAL:-/dev/null}" 2>/dev/null &
pid=$!
sleep 0.5
ox=$(( ($(xdotool getdisplaygeometry | cut -d' ' -f1) - 768) / 2 ))
sed 's/#.*//' "$script" | while read -r verb x y; do
  case $verb in
    wait) sleep "$x" ;;
    tap) xdotool mousemove $((ox + ${x%.*})) $((1024 - ${y%.*})) click 1 ;;
    press) xdotool mousemove $((ox + ${x%.*})) $((1024 - ${y%.*})) mousedown 1 ;;
    move) xdotool mousemove $((ox + ${x%.*})) $((1024 - ${y%.*})) ;;
    release) xdotool mouseup 1 ;;
  esac
done
awk '/VmRSS/{printf "%.1f\n", $2/1024}' "/proc/$pid/status"
kill "$pid"
