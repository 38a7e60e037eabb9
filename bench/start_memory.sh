#!/usr/bin/env bash
# The editor's resident memory once it has started, beside the floor program drawing with the
# app's two shader programs (vx_floor_frames --draw: a software driver compiles a program's
# machine code at its first draw, so a floor that only links them holds less than any app that
# draws). Each run has its own HOME and XDG folders and its own display; the welcome panel is
# left up, nothing is touched. A benchmark run by hand, not a test.
#
#   bash bench/start_memory.sh [APP ...]
# APP defaults to build/release/src/vexelbrush; the floor is vx_floor_frames beside the first
# APP's build (FLOOR=... to choose). RUNS=3, SETTLE=6 (seconds after start). Prints VmRSS and
# its anonymous part for each, medians, and where the first APP's memory goes beyond the
# floor's, mapping by mapping.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${VX_MEMORY_OWN_DISPLAY:-}" ]]; then
  export VX_MEMORY_OWN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
apps=("$@")
[[ ${#apps[@]} -gt 0 ]] || apps=("$root/build/release/src/vexelbrush")
floor=${FLOOR:-$(dirname "$(dirname "${apps[0]}")")/bench/vx_floor_frames}
[[ -x "$floor" ]] || floor=$root/build/release/bench/vx_floor_frames
[[ -x "$floor" ]] || { echo "no floor program at $floor (FLOOR=...)" >&2; exit 2; }
runs=${RUNS:-3}
settle=${SETTLE:-6}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Runs "$@" for $settle seconds in a fresh home; appends "rss anon" (MiB) to $out and leaves
# its mappings' Rss in $out.maps.
sample() {
  local out=$1
  shift
  rm -rf "$scratch/home" && mkdir -p "$scratch/home/data" "$scratch/home/cache" "$scratch/home/config"
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" "$@" >"$scratch/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  awk '/^VmRSS:/ {r = $2} /^RssAnon:/ {a = $2} END {printf "%.1f %.1f\n", r / 1024, a / 1024}' \
    "/proc/$pid/status" >>"$out"
  awk '/^[0-9a-f]+-/ {n = ($6 == "" ? "[anonymous]" : $6)} /^Rss:/ {r[n] += $2}
       END {for (n in r) printf "%s %d\n", n, r[n]}' "/proc/$pid/smaps" | sort >"$out.maps"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

for _ in $(seq "$runs"); do
  sample "$scratch/floor" "$floor" --window 960x720 --frames 100000000 --draw
  for i in "${!apps[@]}"; do sample "$scratch/app$i" "${apps[$i]}" --window 960x720; done
done
col() { awk -v c="$1" '{print $c}' "$2" | median; }
printf '%-44s %10s %10s %8s\n' program "RSS MiB" "anon MiB" "/floor"
f=$(col 1 "$scratch/floor")
printf '%-44s %10s %10s %8s\n' "floor (--draw)" "$f" "$(col 2 "$scratch/floor")" 1.00
for i in "${!apps[@]}"; do
  a=$(col 1 "$scratch/app$i")
  printf '%-44s %10s %10s %8s\n' "app$((i + 1))" "$a" "$(col 2 "$scratch/app$i")" \
    "$(awk -v a="$a" -v f="$f" 'BEGIN {printf "%.2f", a / f}')"
done
for i in "${!apps[@]}"; do echo "app$((i + 1)): ${apps[$i]}"; done
echo "== app1 beyond the floor, by mapping (last run, MiB, over 0.2)"
join -a 2 -e 0 -o 0,1.2,2.2 "$scratch/floor.maps" "$scratch/app0.maps" |
  awk '{d = ($3 - $2) / 1024; if (d > 0.2 || d < -0.2) printf "%8.1f  %s\n", d, $1}' | sort -rn
