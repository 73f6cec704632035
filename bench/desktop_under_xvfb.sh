#!/usr/bin/env bash
# Runs a command (a desktop benchmark) under a private Xvfb display, then stops that display.
#   bench/desktop_under_xvfb.sh build/release/bench/bench_story_desktop [benchmark flags]
set -euo pipefail
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1400x24 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$display_file")"
"$@"
