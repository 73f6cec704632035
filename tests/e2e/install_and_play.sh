#!/usr/bin/env bash
# Installs the build into a DESTDIR under another prefix, moving nothing else, checks that every
# file lands in its standard place, and plays the whole story headless from the installed copy,
# started from elsewhere with a fresh home: the program must find its pack beside itself.
# Usage: install_and_play.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=/opt/roselune-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"; fail "cmake --install failed"; }
root="$work/root$prefix"
for f in bin/roselune share/roselune/ARLRDBD.ttf share/roselune/ARLRDBD-LICENSE.txt \
         share/roselune/splash-screen.png share/roselune/roselune-icon.png \
         share/applications/org.roselune.Roselune.desktop share/metainfo/org.roselune.Roselune.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.roselune.Roselune.svg \
         share/icons/hicolor/48x48/apps/org.roselune.Roselune.png share/man/man6/roselune.6.gz \
         share/doc/roselune/LICENSE share/doc/roselune/copyright; do
  [ -s "$root/$f" ] || fail "the install lacks $f"
done
# Nothing outside the prefix, and the licence of the font beside the font.
[ "$(ls "$work/root")" = "opt" ] || fail "files outside the prefix: $(ls "$work/root")"
grep -q "SIL OPEN FONT LICENSE" "$root/share/roselune/ARLRDBD-LICENSE.txt" || fail "the font's licence text is missing"
[ "$(ls "$root/share/roselune" | wc -l)" -eq "$(ls "$build/assets" | wc -l)" ] || fail "the pack is not whole"

# A fresh home and empty XDG data directories, so only the pack beside the program can serve.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_DATA_DIRS="$work/nothing" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"
cd "$work"
status=0
"$root/bin/roselune" --headless --autoplay --journal "$work/journal.jsonl" >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 0 ] || { cat "$work/out.txt" "$work/err.txt"; fail "the installed game exited with $status"; }
grep -q "the story is done; levels played through: 1 2 3 4 5 6 7" "$work/out.txt" || {
  cat "$work/out.txt"; fail "the story did not play through"; }
grep -q "\"text\":\"asset pack $root/share/roselune\"" "$work/journal.jsonl" || {
  grep '"tag":"files"' "$work/journal.jsonl"; fail "the installed game did not play from its own pack"; }
# The terminal stays quiet: the player's lines only, no touch positions or host calls.
[ ! -s "$work/err.txt" ] || { cat "$work/err.txt"; fail "the game printed on stderr"; }
echo "installed under $prefix; the story played from $root/share/roselune:"
tail -n 1 "$work/out.txt"
echo "PASS"
