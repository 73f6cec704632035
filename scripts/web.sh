#!/usr/bin/env bash
# The game in the browser: builds the libraries (once, cached by scripts/web-deps.sh), the asset
# pack (a desktop build makes it), the game as WebAssembly with its page, then serves the page on
# this machine only and prints its address.
#   ./scripts/web.sh               build and serve on http://127.0.0.1:8080/ (PORT=... for another)
#   ./scripts/web.sh --build-only  build only (CI)
# ROSELUNE_WEB_ASSETS=DIR uses an asset pack already made (CI passes the asan build's).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
[ "${1:-}" = "--build-only" ] && serve=0

./scripts/install-web-deps.sh
prefix=$(./scripts/web-deps.sh | tail -1)

assets="${ROSELUNE_WEB_ASSETS:-}"
if [ -z "$assets" ]; then
  ./scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target assets
  assets="$PWD/build/release/assets"
fi

# emcc's optimising link runs acorn under node.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web -DROSELUNE_WEB_PREFIX="$prefix" -DROSELUNE_WEB_ASSETS="$assets" >/dev/null
cmake --build --preset web
page="$PWD/build/web/game"
echo "web: the page is $page/index.html"
[ "$serve" = 1 ] || exit 0

port="${PORT:-8080}"
echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C to stop)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
