#!/usr/bin/env bash
# The real program starts headless without SDL and the libraries behind it, loads the desktop
# module beside it for a screenshot, and says plainly when that module is missing.
# Usage: headless_libraries.sh GAME_EXECUTABLE
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The dynamic loader names every library it loads.
LD_DEBUG=libs "$game" --headless --seconds 0.5 >"$work/plain.txt" 2>&1 || {
  echo "FAIL: a plain headless run exited with $?"; tail -20 "$work/plain.txt"; exit 1
}
if grep -E 'calling init: .*(libSDL2|libmodplug|libX11|petal-desktop)' "$work/plain.txt"; then
  echo "FAIL: a headless run without pictures loaded the libraries above"; exit 1
fi

printf 'wait 2.5\nshot %s\n' "$work/menu.png" >"$work/shot.txt"
LD_DEBUG=libs "$game" --headless --script "$work/shot.txt" >"$work/shot-log.txt" 2>&1 || {
  echo "FAIL: the screenshot run exited with $?"; tail -20 "$work/shot-log.txt"; exit 1
}
if ! grep -q 'calling init: .*petal-desktop.so' "$work/shot-log.txt"; then
  echo "FAIL: the screenshot run did not load the desktop module"; exit 1
fi
if [ "$(head -c 8 "$work/menu.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL: no screenshot was written"; exit 1
fi

# A copy of the program alone, without the module beside it (nor the pack: it is named).
assets=$(cd "$(dirname "$game")/../assets" && pwd)
cp "$game" "$work/alone"
DISPLAY=:99999 "$work/alone" --assets "$assets" --seconds 0.5 >"$work/alone.txt" 2>&1 && status=0 || status=$?
if [ "$status" -ne 1 ] || ! grep -q 'cannot load the desktop module' "$work/alone.txt"; then
  echo "FAIL: without its module the program exited with $status:"; cat "$work/alone.txt"; exit 1
fi
"$work/alone" --assets "$assets" --headless --seconds 0.5 >/dev/null 2>&1 || { echo "FAIL: headless needs no module"; exit 1; }
echo "ok: headless without SDL, the module for a shot, and a plain error without it"
