#!/usr/bin/env bash
# Start-up of the windowed game beside an empty SDL window (540x960, accelerated renderer, three
# frames): the median time to the first presented frame of each, their ratio, and both memory peaks.
# Both run with SDL's disk audio driver (the mix goes to /dev/null in real time), so that the game
# opens a sound device and renders its music as it would on a phone; the script stops if it did not.
# Five seconds of game leave the low-priority clip worker time for the first minute's music even on
# a busy machine.
# Usage: bench/startup.sh [runs]   (BUILD_DIR, JOBS and FRAMES override the defaults)
# Without a display it starts itself again under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
RUNS=${1:-7}
FRAMES=${FRAMES:-300}

if [ -z "${DISPLAY:-}" ] && [ -z "${TW_STARTUP_UNDER_XVFB:-}" ]; then
  export TW_STARTUP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$@"
fi

cmake --build "$BUILD" --target tidewell empty_window -j "${JOBS:-6}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
# Mesa's shader cache stays on, as players have it (in the temporary cache folder, so it starts
# empty): one unmeasured start of each program fills it, and every measured run finds it warm.
# MESA_SHADER_CACHE_DISABLE=true times shaders compiled afresh on every start instead.

# Runs a program that prints {"firstPresentNs":N} and {"peakRssKb":K} (the game also
# {"audio":"driver","soundBytes":B}); prints "ms kb bytes".
measure() {
  local t0 out first rss audio bytes
  t0=$(date +%s%N)
  out=$("$@")
  first=$(sed -n 's/.*"firstPresentNs":\([0-9]*\).*/\1/p' <<<"$out")
  rss=$(sed -n 's/.*"peakRssKb":\([0-9]*\).*/\1/p' <<<"$out")
  audio=$(sed -n 's/.*"audio":"\([^"]*\)".*/\1/p' <<<"$out")
  bytes=$(sed -n 's/.*"soundBytes":\([0-9]*\).*/\1/p' <<<"$out")
  if [ -z "$first" ] || [ -z "$rss" ]; then
    echo "startup.sh: no report from $1" >&2
    exit 1
  fi
  if [ "$1" = game ] && { [ "$audio" != disk ] || [ "${bytes:-0}" -eq 0 ]; }; then
    echo "startup.sh: the game played without sound (audio '${audio:-?}', ${bytes:-0} bytes of clips)" >&2
    exit 1
  fi
  awk -v a="$t0" -v b="$first" -v k="$rss" -v s="${bytes:-0}" 'BEGIN { printf "%.1f %d %d\n", (b - a) / 1e6, k, s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

game() { "$BUILD/tidewell" --startup-report --frames "$FRAMES" --data-dir "$work/data" "$@"; }

# The first game start paints into an empty sprite cache; the others find it filled.
cold=$(measure game)
measure "$BUILD/empty_window" >/dev/null
measure "$BUILD/empty_window" --textured >/dev/null
: >"$work/empty" && : >"$work/textured" && : >"$work/warm"
for _ in $(seq "$RUNS"); do
  measure "$BUILD/empty_window" >>"$work/empty"
  measure "$BUILD/empty_window" --textured >>"$work/textured"
  measure game >>"$work/warm"
done

e_ms=$(cut -d' ' -f1 "$work/empty" | median)
e_kb=$(cut -d' ' -f2 "$work/empty" | median)
t_kb=$(cut -d' ' -f2 "$work/textured" | median)
g_ms=$(cut -d' ' -f1 "$work/warm" | median)
g_kb=$(cut -d' ' -f2 "$work/warm" | median)
g_sb=$(cut -d' ' -f3 "$work/warm" | median)
awk -v em="$e_ms" -v ek="$e_kb" -v gm="$g_ms" -v gk="$g_kb" -v cm="$(cut -d" " -f1 <<<"$cold")" -v ck="$(cut -d" " -f2 <<<"$cold")" \
  -v runs="$RUNS" -v frames="$FRAMES" -v sb="$g_sb" -v tk="$t_kb" 'BEGIN {
  printf "start-up, medians of %d runs each (game: %d frames)\n", runs, frames
  printf "  empty SDL window   first frame %7.1f ms   peak RSS %6.1f MB\n", em, ek / 1024
  printf "  empty window drawing one texture: peak RSS %.1f MB, +%.1f MB (what any drawing costs the driver)\n", tk / 1024, (tk - ek) / 1024
  printf "  tidewell           first frame %7.1f ms   peak RSS %6.1f MB\n", gm, gk / 1024
  printf "  tidewell, 1st run  first frame %7.1f ms   peak RSS %6.1f MB   (empty sprite cache)\n", cm, ck / 1024
  printf "  sound: SDL disk driver; %.1f MB of clips rendered by the last frame\n", sb / 1048576
  printf "  ratio %.2fx (goal 1.30x)   memory +%.1f MB (goal +12 MB; +%.1f MB over the drawing window)\n", gm / em, (gk - ek) / 1024, (gk - tk) / 1024
}'
