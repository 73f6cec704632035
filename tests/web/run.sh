#!/usr/bin/env bash
# The browser test: serves the built page (build/web/game, from ./scripts/web.sh --build-only) on
# 127.0.0.1 at a free port, installs playwright-core as the lock file pins it, and runs
# page_test.mjs against it with Debian's chromium. Arguments go on to page_test.mjs:
#   tests/web/run.sh              the short checks (CI)
#   tests/web/run.sh --story      also the whole story played by itself (long: several minutes)
#   tests/web/run.sh --story --shots DIR [--landscape]  with a picture of every screen
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
page="$here/../../build/web/game"
[ -f "$page/index.html" ] || { echo "web test: no page in $page (./scripts/web.sh --build-only)" >&2; exit 1; }
cd "$here"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
node page_test.mjs "http://127.0.0.1:$port/index.html" "$@"
