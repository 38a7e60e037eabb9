#!/usr/bin/env bash
# The editor's frame on OpenGL ES beside desktop OpenGL, under Xvfb with Mesa's software
# renderer: `--bench-frames N` with `--gl desktop` and `--gl es` through GLX, as the app gets
# them by default, and both again through EGL (SDL_VIDEO_X11_FORCE_EGL=1, where frames are
# swapped whole, so the EGL pair draws the whole window each frame); runs interleaved, medians,
# and each ES figure over the desktop one of its pair. A benchmark, not a test: nothing here
# passes or fails.
#
#   bash bench/gl_api_frames.sh [APP]
# APP defaults to build/release/src/vexelbrush. RUNS=7, FRAMES=300 and SIZES="960x720" by
# default. Without a display the script runs itself under xvfb-run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi
app=${1:-$root/build/release/src/vexelbrush}
runs=${RUNS:-7}
frames=${FRAMES:-300}
sizes=${SIZES:-960x720}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# One benchmark run in a clean home of its own; $1 names the figure, the rest is the command.
run() {
  local figure=$1
  shift
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/data" "$scratch/home/cache" "$scratch/home/config"
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" "$@" 2>/dev/null |
    sed -n 's/.*mean \([0-9.]*\).*/\1/p' >>"$scratch/$figure"
}

echo "== ms per frame, --bench-frames $frames, median of $runs interleaved runs"
printf '%-12s%10s%10s%8s%12s%10s%8s\n' size desktop es /desk desk-egl es-egl /desk
for size in $sizes; do
  for r in $(seq "$runs"); do
    run "desktop-$size" "$app" --window "$size" --bench-frames "$frames" --gl desktop
    run "es-$size" "$app" --window "$size" --bench-frames "$frames" --gl es
    run "desk-egl-$size" env SDL_VIDEO_X11_FORCE_EGL=1 "$app" --window "$size" --bench-frames "$frames" --gl desktop
    run "egl-$size" env SDL_VIDEO_X11_FORCE_EGL=1 "$app" --window "$size" --bench-frames "$frames" --gl es
  done
  d=$(median <"$scratch/desktop-$size")
  e=$(median <"$scratch/es-$size")
  k=$(median <"$scratch/desk-egl-$size")
  g=$(median <"$scratch/egl-$size")
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
  printf '%-12s%10s%10s%8s%12s%10s%8s\n' "$size" "$d" "$e" "$(ratio "$e" "$d")" "$k" "$g" "$(ratio "$g" "$k")"
done
echo "app: $app"
