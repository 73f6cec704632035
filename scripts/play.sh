#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it. Extra arguments go to the game.
# Without a display (no DISPLAY or WAYLAND_DISPLAY, or the window cannot open) the game plays the
# story by itself headless instead and writes a contact sheet of every screen; the last line
# printed is where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target roselune
game=./build/play/game/roselune

play_headless() {
    local why=$1
    shift
    local shots="$PWD/build/play/story"
    echo "play: $why, so the story plays itself headless instead" >&2
    rm -rf "$shots"
    mkdir -p "$shots"
    local status=0
    # The player's lines go to the terminal, with the game's warnings, if any.
    "$game" --headless --autoplay --autoplay-shots "$shots" "$@" || status=$?
    if [[ -f "$shots/contact-sheet.png" ]]; then
        echo "play: the story's contact sheet: $shots/contact-sheet.png"
    else
        echo "play: no contact sheet was written (the lines above say why)" >&2
    fi
    return "$status"
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    play_headless "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" "$@"
    exit
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
"$game" "$@" 2> >(tee "$errors" >&2) || status=$?
wait  # for tee
if [[ $status -ne 0 ]] && grep -q "no display available" "$errors"; then
    play_headless "the window could not open" "$@"
    exit
fi
exit "$status"
