#!/usr/bin/env bash
# The editor's resident memory once it has started, beside the floor program drawing with the
# app's two shader programs (vx_floor_frames --draw: a software driver compiles a program's
# machine code at its first draw, so a floor that only links them holds less than any app that
# draws), and beside that floor with the app's web service started and asked for one address
# (--web: libcurl with its TLS, name and login libraries, loaded and set up, as the editor's
# advert loads have them from its first frames), which parts the network stack's memory from
# the app's own. Each run has its own HOME and XDG folders and its own display. Each APP is
# sampled twice a run: with the welcome panel up, nothing touched, and with the panel tapped
# away (the editor's interface drawn). A benchmark run by hand, not a test.
#
#   bash bench/start_memory.sh [APP ...]
# APP defaults to build/release/src/vexelbrush; the floor is vx_floor_frames beside the first
# APP's build (FLOOR=... to choose). RUNS=3, SETTLE=6 (seconds after start). Prints VmRSS and
# its anonymous part for each, medians, and where the first APP's memory goes beyond the
# web floor's, mapping by mapping (panel up, then gone).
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
# its mappings' Rss in $out.maps. With tap=1 the welcome panel is tapped away first.
sample() {
  local out=$1 tap=$2
  shift 2
  rm -rf "$scratch/home" && mkdir -p "$scratch/home/data" "$scratch/home/cache" "$scratch/home/config"
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" "$@" >"$scratch/log" 2>&1 &
  local pid=$! window
  if [[ $tap == 1 ]]; then
    window=$(timeout 20 xdotool search --sync --pid "$pid" --name Vexelbrush | head -n 1) || true
    sleep 3.6  # the welcome panel takes taps after 3 s on the app's clock
    for _ in 1 2 3 4; do
      [[ -n "$window" ]] && xdotool mousemove --window "$window" 480 612 click 1
      sleep 0.4
    done
  fi
  sleep "$settle"
  awk '/^VmRSS:/ {r = $2} /^RssAnon:/ {a = $2} END {printf "%.1f %.1f\n", r / 1024, a / 1024}' \
    "/proc/$pid/status" >>"$out"
  awk '/^[0-9a-f]+-/ {n = ($6 == "" ? "[anonymous]" : $6)} /^Rss:/ {r[n] += $2}
       END {for (n in r) printf "%s %d\n", n, r[n]}' "/proc/$pid/smaps" | sort >"$out.maps"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# A file page counts in RSS once the process touches it, and the kernel maps the pages around a
# touched one too when the page cache holds them, so what the cache holds moves every figure by
# MiB (a build that ran before, say). A run of each program first, then every file they map is
# read, so that each sample starts from a cache that holds them all.
sample "$scratch/warm" 0 "$floor" --window 960x720 --frames 100000000 --draw --web
cp "$scratch/warm.maps" "$scratch/mapped"
for i in "${!apps[@]}"; do
  sample "$scratch/warm" 1 "${apps[$i]}" --window 960x720
  cat "$scratch/warm.maps" >>"$scratch/mapped"
done
awk '$1 ~ /^\// {print $1}' "$scratch/mapped" | sort -u | while read -r file; do
  cat "$file" >/dev/null 2>&1 || true
done
for _ in $(seq "$runs"); do
  sample "$scratch/floor" 0 "$floor" --window 960x720 --frames 100000000 --draw
  sample "$scratch/floorweb" 0 "$floor" --window 960x720 --frames 100000000 --draw --web
  for i in "${!apps[@]}"; do
    sample "$scratch/app$i" 0 "${apps[$i]}" --window 960x720
    sample "$scratch/gone$i" 1 "${apps[$i]}" --window 960x720
  done
done
col() { awk -v c="$1" '{print $c}' "$2" | median; }
ratio() { awk -v a="$1" -v f="$2" 'BEGIN {printf "%.2f", a / f}'; }
f=$(col 1 "$scratch/floor")
w=$(col 1 "$scratch/floorweb")
row() {  # name, samples
  local a
  a=$(col 1 "$2")
  printf '%-36s %10s %10s %8s %8s\n' "$1" "$a" "$(col 2 "$2")" "$(ratio "$a" "$f")" "$(ratio "$a" "$w")"
}
printf '%-36s %10s %10s %8s %8s\n' program "RSS MiB" "anon MiB" "/floor" "/web"
row "floor (--draw)" "$scratch/floor"
row "floor with the web (--draw --web)" "$scratch/floorweb"
for i in "${!apps[@]}"; do
  row "app$((i + 1)), welcome panel up" "$scratch/app$i"
  row "app$((i + 1)), panel gone" "$scratch/gone$i"
done
for i in "${!apps[@]}"; do echo "app$((i + 1)): ${apps[$i]}"; done
for which in app0 gone0; do
  echo "== app1 ($([[ $which == app0 ]] && echo "panel up" || echo "panel gone")) beyond the web floor, by mapping (last run, MiB, over 0.2)"
  join -a 2 -e 0 -o 0,1.2,2.2 "$scratch/floorweb.maps" "$scratch/$which.maps" |
    awk '{d = ($3 - $2) / 1024; if (d > 0.2 || d < -0.2) printf "%8.1f  %s\n", d, $1}' | sort -rn
done
