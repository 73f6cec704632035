#!/usr/bin/env bash
# Installs every Debian package the game, its asset generator and its tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  # clang with its sanitizer and libFuzzer runtimes (the asan-clang and fuzz presets), and the
  # formatter CI checks every source with
  clang libclang-rt-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev libpng-dev zlib1g-dev libpugixml-dev
  libcairo2-dev espeak-ng lame sox libsox-fmt-mp3 fonts-comfortaa
  default-jdk-headless
  xvfb xdotool xauth libgl1-mesa-dri libegl1 libegl-mesa0 mesa-utils
  # xprop: the window e2e test reads the minimum size the game asks of the window manager
  x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
