#!/usr/bin/env bash
# Resident memory of the game at its main menu in full screen, tall and wide, on virtual X
# screens of 1920x1080 (96 dpi) and 3840x2160 (192 dpi), and in its default window on the first:
# VmRSS 6 s after the start (the menu up 4 s) and the peak until then (VmHWM), in MB.
#   bench/fullscreen_memory.sh build/release/game/roselune [--assets DIR]
# A pack without the denser picture folders (2x/, 3x/) gives the figures of pictures drawn one
# pixel a point everywhere.
set -euo pipefail
game=$1
shift
. "$(dirname "$0")/../tests/e2e/window_test.sh"
window_test_begin Xvfb

measure() {
  local label=$1
  shift
  XDG_CONFIG_HOME="$work/config-$label" "$game" --seconds 8 --data-dir "$work/data-$label" "$@" \
    >"$work/$label.log" 2>&1 &
  game_pid=$!
  sleep 6
  awk -v label="$label" '/^VmRSS/ { rss = $2 } /^VmHWM/ { hwm = $2 }
    END { printf "%-22s resident %6.1f MB, peak %6.1f MB\n", label, rss / 1024, hwm / 1024 }' \
    "/proc/$game_pid/status"
  wait "$game_pid" || true
  game_pid=""
}

start_x 1920x1080 96
measure window-1080 "$@"
measure tall-full-1080 --fullscreen "$@"
measure wide-full-1080 --landscape --fullscreen "$@"
start_x 3840x2160 192
measure tall-full-2160 --fullscreen "$@"
measure wide-full-2160 --landscape --fullscreen "$@"
