#!/usr/bin/env bash
# Figures of the command line's pictures, with no display (Mesa's software renderer through
# EGL), as a user's machine runs them:
#   1. one picture: `--render` of a 1024x1024 picture, wall time from start to exit;
#   2. a batch: `--render-dir` of 100 skins at 1024x1024, wall time per skin (the whole run over
#      100) and the cost of each skin past the first (the run less one picture, over 99).
# Benchmarks, not tests: nothing here passes or fails. Medians of RUNS runs (default 7).
#
#   bash bench/render_figures.sh [APP]
# APP defaults to build/release/src/vexelbrush.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$root/build/release/src/vexelbrush}
runs=${RUNS:-7}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/in"
skin=$root/assets/Skins/steve.png
for i in $(seq -w 1 100); do cp "$skin" "$scratch/in/skin$i.png"; done

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Milliseconds of wall time that the app takes with these arguments, with no display and a
# home of its own.
timed() {
  local start end
  start=$(date +%s%N)
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" \
    XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" "$app" "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) | awk '{printf "%.1f\n", $1 / 1000}'
}

one=$(for _ in $(seq "$runs"); do timed --render "$skin" --out "$scratch/one.png"; done | median)
batch=$(for _ in $(seq "$runs"); do
  rm -rf "$scratch/out"
  timed --render-dir "$scratch/in" --out-dir "$scratch/out"
done | median)
echo "render: one 1024x1024 picture, start to exit: $one ms (median of $runs)"
awk -v b="$batch" -v o="$one" 'BEGIN {
  printf "render-dir: 100 skins at 1024x1024: %.1f ms in all, %.1f ms per skin, %.1f ms per skin past the first\n", b, b / 100, (b - o) / 99 }'
