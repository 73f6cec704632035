#!/usr/bin/env bash
# Adds source entries (deb-src) for the Debian suites this machine already uses, so the browser
# build can fetch the sources of the libraries it compiles to WebAssembly (apt-get source).
# Safe to run again: an existing entry is left alone.
set -euo pipefail
list=/etc/apt/sources.list.d/roselune-src.sources
if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
  exit 0
fi
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# The same URIs, suites and keys as the binary entries in debian.sources, for sources.
src=/etc/apt/sources.list.d/debian.sources
[ -f "$src" ] || { echo "web-sources: $src not found; add deb-src entries by hand" >&2; exit 1; }
sed -n 's/^Types: deb$/Types: deb-src/; p' "$src" | $sudo_cmd tee "$list" >/dev/null
$sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
