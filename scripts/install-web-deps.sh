#!/usr/bin/env bash
# Installs the Debian packages the browser build and its browser test need, beside those of
# scripts/install-deps.sh. Safe to run again: packages already present are left alone.
set -euo pipefail
packages=(
  # the compiler (clang 14 and libc++ 13 for WebAssembly) and what it runs on
  emscripten nodejs python3
  # emcc's optimising link parses JavaScript with acorn
  node-acorn
  # fetching the libraries' Debian sources (apt-get source, dpkg-source)
  dpkg-dev
  # the browser the test drives (through playwright-core, from npm)
  chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with Debian's npm package or with a nodejs that bundles it.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
