#!/usr/bin/env bash
# The browser build: Debian packages, the libraries (built once, then reused), then the game.
# Usage: build.sh BUILD_DIR   (the page, tidewell.js, .wasm and .data land in BUILD_DIR)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=$(realpath -m "${1:-build-web}")
export NODE_PATH=/usr/share/nodejs # emcc's optimiser needs Debian's acorn, which NodeSource's node does not search
"$ROOT/tools/web/install_packages.sh"
"$ROOT/tools/web/build_libs.sh" "$OUT/deps"
P=$OUT/deps/prefix
emcmake cmake -G Ninja -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$P" \
  -DCMAKE_FIND_ROOT_PATH="$P" >"$OUT/configure.log"
cmake --build "$OUT" -j "${JOBS:-4}"
for f in tidewell.wasm tidewell.js tidewell.data; do
  printf '%-14s %9d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$OUT/$f")" "$(gzip -9c "$OUT/$f" | wc -c)"
done
