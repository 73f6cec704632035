#!/usr/bin/env bash
# Installs the Debian packages a task needs; packages already present are left alone.
#   scripts/install-deps.sh play      what building and playing need (scripts/play.sh)
#   scripts/install-deps.sh test      that and what the tests, checks and benchmarks need (scripts/test.sh, CI)
#   scripts/install-deps.sh package   that and what making and checking the Debian package needs (scripts/deb.sh)
# Another package manager holding the lock (an upgrade at boot, another build) is waited for, up
# to ROSELUNE_APT_WAIT seconds (300 by default), instead of failing.
set -euo pipefail
what=${1:-test}

# ---- play: building the game and its asset pack, and running it ----
play_packages=(
  # compilers and the build
  build-essential cmake ninja-build pkg-config
  # the engine's libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev libpng-dev zlib1g-dev libpugixml-dev
  # the asset generator: pictures, voices and sounds, and the font it ships
  libcairo2-dev lame sox libsox-fmt-mp3 fonts-comfortaa
  # the voice lines: festival's HTS voice for the girl and the title, flite's rms voice for the boy
  festival festvox-us-slt-hts flite
  # the music: its MIDI played by fluidsynth with the FluidR3 General MIDI soundfont
  fluidsynth fluid-soundfont-gm
  # how long each sound plays, for the headless runs' speech over the music
  libmpg123-dev
  # OpenGL in the window, and offscreen for the headless contact sheet
  libgl1-mesa-dri libegl1 libegl-mesa0
)

# ---- test: the sanitizer suite, style check, warnings build, benchmarks, e2e ----
test_packages=(
  git
  # clang with its sanitizer and libFuzzer runtimes (the asan-clang and fuzz presets), and the
  # formatter CI checks every source with
  clang libclang-rt-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  # the pack's test that a recogniser understands every voice line
  pocketsphinx pocketsphinx-en-us
  # the JVM host test
  default-jdk-headless
  # windows on a virtual display, clicked
  xvfb xdotool xauth mesa-utils
  # xprop: the window e2e test reads the minimum size the game asks of the window manager
  x11-utils
)

# ---- package: the Debian package and its checks ----
package_packages=(
  dpkg-dev fakeroot file
  lintian appstream desktop-file-utils
)

case "$what" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: $0 play|test|package" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
wait_seconds=${ROSELUNE_APT_WAIT:-300}

# apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout) but not for the package lists' or
# the download cache's: while another process holds one of those, try again every 5 s.
apt() {
  local deadline=$((SECONDS + wait_seconds)) out status
  while :; do
    status=0
    out=$("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
          apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock\|Unable to lock" <<<"$out"; then
      [ "$status" -eq 0 ] || echo "$out" >&2
      return "$status"
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$out" >&2
      echo "install-deps: another package manager held the lock for ${wait_seconds} s; giving up" >&2
      return "$status"
    fi
    echo "install-deps: waiting for another package manager to finish ($(grep -m1 -o 'held by process [0-9]* ([^)]*)' <<<"$out" || echo 'lock held'))" >&2
    sleep 5
  done
}

echo "Installing: ${missing[*]}"
apt update -qq
apt install -y -qq --no-install-recommends "${missing[@]}"
