#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_mixer, SDL2_ttf, FreeType, HarfBuzz,
# libpng, zlib, pugixml) from Debian's own sources with Debian's emscripten, as static
# WebAssembly archives, into a cache outside the build tree:
#   ${ROSELUNE_WEB_CACHE:-~/.cache/roselune-web}/<key>/prefix
# The key is made of the source versions, emcc's version and this script, so the libraries are
# built again only when one of them changes. Prints the prefix on its last line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${ROSELUNE_WEB_CACHE:-$HOME/.cache/roselune-web}"
sources=(zlib libpng1.6 pugixml freetype harfbuzz libsdl2 libsdl2-mixer libsdl2-ttf)

log() { echo "web-deps: $*" >&2; }

"$here/web-sources.sh"
command -v emcmake >/dev/null || { log "emscripten is missing (scripts/install-web-deps.sh)"; exit 1; }

# The version apt would fetch, for each source package.
versions=""
for s in "${sources[@]}"; do
  v=$(apt-get source --print-uris -qq "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 | tr -d "'")
  [ -n "$v" ] || { log "no source package $s (are the deb-src entries there?)"; exit 1; }
  versions+="$v "
done
key=$( (echo "$versions"; emcc --version | head -1; cat "$0") | sha256sum | cut -c1-16)
root="$cache/$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
  log "cached: $root"
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
rm -rf "$root"
mkdir -p "$root/src" "$prefix"
cd "$root/src"
for s in "${sources[@]}"; do
  log "fetching $s"
  apt-get source -qq --download-only "$s" >/dev/null 2>&1 || apt-get source -qq --download-only "$s"
done
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
srcdir() { find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"  # never the host's libraries
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
build_cmake() {  # build_cmake <source dir> <cmake args...>
  local dir=$1; shift
  log "building $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$dir/_web" "${common[@]}" "$@" >"$dir/_web.log" 2>&1 ||
    { tail -30 "$dir/_web.log" >&2; exit 1; }
  cmake --build "$dir/_web" -j "$jobs" >>"$dir/_web.log" 2>&1 && cmake --install "$dir/_web" >>"$dir/_web.log" 2>&1 ||
    { tail -30 "$dir/_web.log" >&2; exit 1; }
}

# zlib's own configure: Debian's repack lacks files its CMake build needs.
z=$(srcdir zlib)
log "building $(basename "$z")"
(cd "$z" && emconfigure ./configure --static --prefix="$prefix" >"$z/_web.log" 2>&1 &&
   emmake make -j "$jobs" install >>"$z/_web.log" 2>&1) || { tail -30 "$z/_web.log" >&2; exit 1; }

build_cmake "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build_cmake "$(srcdir pugixml)"
# FreeType on our zlib: left without one it compiles its own copy, whose symbols clash with it.
build_cmake "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build_cmake "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build_cmake "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
build_cmake "$(srcdir libsdl2-mixer)" -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
build_cmake "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

echo "$versions" >"$root/versions"
touch "$root/done"
log "built in $(( $(date +%s) - start )) s: $root"
echo "$prefix"
