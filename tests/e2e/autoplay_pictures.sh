#!/usr/bin/env bash
# The real program plays the story by itself headless with pictures: exit status 0, one line
# and one numbered picture per screen, and the contact sheet where its last line says.
# Usage: autoplay_pictures.sh GAME_EXECUTABLE
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay --seed 9 --autoplay-shots "$work/shots" >"$work/out.txt" 2>"$work/log.txt" || {
  echo "FAIL: the autoplay exited with $?:"; cat "$work/out.txt"; exit 1
}
screens=$(grep -c '^autoplay [0-9]' "$work/out.txt")
pictures=$(find "$work/shots" -name '[0-9][0-9]-*.png' | wc -l)
sheet="$work/shots/contact-sheet.png"
if ! grep -qx "autoplay: contact sheet $sheet" "$work/out.txt"; then
  echo "FAIL: no line naming the contact sheet:"; cat "$work/out.txt"; exit 1
fi
if [ "$(head -c 8 "$sheet" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL: $sheet is not a PNG"; exit 1
fi
if [ "$screens" -lt 10 ] || [ "$pictures" -ne "$screens" ]; then
  echo "FAIL: $screens screen lines but $pictures pictures"; cat "$work/out.txt"; ls "$work/shots"; exit 1
fi
if ! ls "$work/shots" | grep -q -- '-HouseClaim.png$'; then
  echo "FAIL: no picture of the house climb"; ls "$work/shots"; exit 1
fi
echo "ok: $screens screens, $pictures pictures and the contact sheet"
