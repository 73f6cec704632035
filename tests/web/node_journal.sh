#!/usr/bin/env bash
# The browser build run headless under node plays the story by itself for three seeds; each
# journal must be byte for byte the native program's, but for the line naming where the asset
# pack lies (the page's /assets, the build tree's directory), which is the machine's, not the game's.
#   tests/web/node_journal.sh NATIVE_ROSELUNE   (the page from ./scripts/web.sh --build-only)
set -euo pipefail
native="$1"
here="$(cd "$(dirname "$0")" && pwd)"
page="$here/../../build/web/game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for seed in 1 2 3; do
  (cd "$page" && node --no-experimental-fetch roselune.js --headless --autoplay --seed "$seed" \
     --journal /dev/stdout >"$work/web-$seed.jsonl" 2>"$work/web-$seed.log") &
  "$native" --headless --autoplay --seed "$seed" --journal "$work/native-$seed.jsonl" >"$work/native-$seed.log" 2>&1 &
  wait
  for side in web native; do
    grep -v '"tag":"files","text":"asset pack ' "$work/$side-$seed.jsonl" >"$work/$side-$seed.game.jsonl"
  done
  if cmp -s "$work/web-$seed.game.jsonl" "$work/native-$seed.game.jsonl"; then
    echo "ok   seed $seed: the same journal ($(wc -l <"$work/native-$seed.jsonl") lines)"
  else
    echo "FAIL seed $seed: the journals differ"
    diff "$work/web-$seed.game.jsonl" "$work/native-$seed.game.jsonl" | head -5
    tail -3 "$work/web-$seed.log"
    status=1
  fi
done
exit $status
