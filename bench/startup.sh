#!/usr/bin/env bash
# Start-up of the windowed game beside an empty SDL window (540x960, accelerated renderer, three
# frames): the median time to the first presented frame of each, their ratio, and both memory peaks.
# Usage: bench/startup.sh [runs]   (BUILD_DIR, JOBS and FRAMES override the defaults)
# Without a display it starts itself again under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
RUNS=${1:-7}
FRAMES=${FRAMES:-180}

if [ -z "${DISPLAY:-}" ] && [ -z "${TW_STARTUP_UNDER_XVFB:-}" ]; then
  export TW_STARTUP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$@"
fi

cmake --build "$BUILD" --target tidewell empty_window -j "${JOBS:-6}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"

# Runs a program that prints {"firstPresentNs":N} and {"peakRssKb":K}; prints "ms kb".
measure() {
  local t0 out first rss
  t0=$(date +%s%N)
  out=$("$@")
  first=$(sed -n 's/.*"firstPresentNs":\([0-9]*\).*/\1/p' <<<"$out")
  rss=$(sed -n 's/.*"peakRssKb":\([0-9]*\).*/\1/p' <<<"$out")
  if [ -z "$first" ] || [ -z "$rss" ]; then
    echo "startup.sh: no report from $1" >&2
    exit 1
  fi
  awk -v a="$t0" -v b="$first" -v k="$rss" 'BEGIN { printf "%.1f %d\n", (b - a) / 1e6, k }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

game() { "$BUILD/tidewell" --startup-report --frames "$FRAMES" --data-dir "$work/data" "$@"; }

# The first game start paints into an empty sprite cache; the others find it filled.
cold=$(measure game)
: >"$work/empty" && : >"$work/warm"
for _ in $(seq "$RUNS"); do
  measure "$BUILD/empty_window" >>"$work/empty"
  measure game >>"$work/warm"
done

e_ms=$(cut -d' ' -f1 "$work/empty" | median)
e_kb=$(cut -d' ' -f2 "$work/empty" | median)
g_ms=$(cut -d' ' -f1 "$work/warm" | median)
g_kb=$(cut -d' ' -f2 "$work/warm" | median)
awk -v em="$e_ms" -v ek="$e_kb" -v gm="$g_ms" -v gk="$g_kb" -v cm="${cold% *}" -v ck="${cold#* }" \
  -v runs="$RUNS" -v frames="$FRAMES" 'BEGIN {
  printf "start-up, medians of %d runs each (game: %d frames)\n", runs, frames
  printf "  empty SDL window   first frame %7.1f ms   peak RSS %6.1f MB\n", em, ek / 1024
  printf "  tidewell           first frame %7.1f ms   peak RSS %6.1f MB\n", gm, gk / 1024
  printf "  tidewell, 1st run  first frame %7.1f ms   peak RSS %6.1f MB   (empty sprite cache)\n", cm, ck / 1024
  printf "  ratio %.2fx (goal 1.30x)   memory +%.1f MB (goal +12 MB)\n", gm / em, (gk - ek) / 1024
}'
