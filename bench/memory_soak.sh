#!/usr/bin/env bash
# The editor's resident memory under random use: the app in a real window (its own Xvfb, its
# own HOME and XDG folders), driven by random input as a person would make it (taps, drags,
# the wheel, tool keys, undo and redo, the colour and new-skin screens, typing into fields),
# with VmRSS sampled every few seconds beside the bytes the undo history holds (from the UI
# map's `historyBytes`). A benchmark run by hand, not a test: nothing here passes or fails.
#
#   bash bench/memory_soak.sh [APP]
# APP defaults to build/release/src/vexelbrush. Settings (environment):
#   MINUTES=30   how long to drive it
#   EVERY=30     seconds between samples
#   WARMUP=120   seconds before the first sample the summary compares against
#   RESIZE=1     shrink the window to a random size now and then (never past the opening size)
#   SEED=N       the random input's seed (default: the time); the same seed, the same input
#   KEEP=DIR     keep the app's log and the samples in DIR
#   SHOTS=DIR    a screenshot at every sample, into DIR
#   SERVICE=URL  the skin, advert and promotion services (default: a closed loopback port, so
#                every download fails at once and nothing leaves the machine; a server of
#                your own on loopback that never answers shows transfers that hang)
# Links and e-mail go to stand-ins that do nothing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# Always a display of our own, even under a desktop: random input must not reach the user's.
if [[ -z "${VX_SOAK_OWN_DISPLAY:-}" ]]; then
  export VX_SOAK_OWN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
app=$(realpath "${1:-$root/build/release/src/vexelbrush}")
minutes=${MINUTES:-30}
every=${EVERY:-30}
warmup=${WARMUP:-120}
resize=${RESIZE:-0}
seed=${SEED:-$(date +%s)}
for n in "$minutes" "$every" "$warmup" "$seed"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "MINUTES, EVERY, WARMUP and SEED are whole numbers; got $n" >&2; exit 2; }
done
RANDOM=$seed
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

scratch=$(mktemp -d)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  if [[ -n "${KEEP:-}" ]]; then
    mkdir -p "$KEEP"
    cp "$scratch/log" "$scratch/samples" "$KEEP/" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

home=$scratch/home
mkdir -p "$home/data" "$home/cache" "$home/config" "$home/pictures" "$scratch/bin"
echo "XDG_PICTURES_DIR=\"$home/pictures\"" >"$home/config/user-dirs.dirs"
for program in xdg-open xdg-email; do
  printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/$program"
  chmod +x "$scratch/bin/$program"
done
# A file chooser on this machine would open windows of its own; a stand-in cancels at once.
for program in zenity kdialog; do
  if command -v "$program" >/dev/null; then
    printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/$program"
    chmod +x "$scratch/bin/$program"
  fi
done
# Something to find in the in-app image list.
cp "$root/assets/"*.png "$home/pictures/" 2>/dev/null || true

closed=${SERVICE:-http://127.0.0.1:9/}
env -i PATH="$scratch/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
  SDL_AUDIODRIVER="$SDL_AUDIODRIVER" \
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$scratch" \
  "$app" --window 960x720 --ui-map "$scratch/map.json" --skin-service "$closed" \
  --ad-service "$closed" --promo-service "$closed" >"$scratch/log" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --name Vexelbrush | head -n 1) || true
if [[ -z "$window" ]]; then
  echo "no window of the app within 60 s; its log:"
  cat "$scratch/log"
  exit 1
fi
sleep 3.6  # the welcome panel takes taps after 3 s
for _ in 1 2 3; do
  xdotool mousemove --window "$window" 480 612 click 1
  sleep 0.4
done

width=960
height=720
rnd() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
x() { rnd 0 $((width - 1)); }
y() { rnd 0 $((height - 1)); }
# Mostly over the model, where painting happens.
mx() { rnd $((width * 3 / 8)) $((width * 5 / 8)); }
my() { rnd $((height / 4)) $((height * 3 / 4)); }
keys=(p p b i e r c n m g plus minus ctrl+z ctrl+z ctrl+y ctrl+shift+z ctrl+s
  a s t e v 1 2 3 Return BackSpace Tab space)

one_action() {
  local k moves=()
  case $((RANDOM % 20)) in
    0 | 1 | 2 | 3) xdotool mousemove --window "$window" "$(x)" "$(y)" click 1 ;;
    4 | 5 | 6) xdotool mousemove --window "$window" "$(mx)" "$(my)" click 1 ;;
    7 | 8 | 9 | 10)  # a drag, a stroke over the model or a turn of the view
      for k in $(seq "$(rnd 3 25)"); do moves+=(mousemove --window "$window" "$(mx)" "$(my)" sleep 0.02); done
      xdotool mousemove --window "$window" "$(mx)" "$(my)" mousedown 1 "${moves[@]}" mouseup 1 ;;
    11) xdotool mousemove --window "$window" "$(mx)" "$(my)" click --repeat "$(rnd 1 4)" "$(rnd 4 5)" ;;
    12 | 13 | 14 | 15) xdotool key --window "$window" "${keys[RANDOM % ${#keys[@]}]}" ;;
    16) xdotool key --window "$window" --delay 30 ctrl+z ctrl+z ctrl+z ctrl+y ;;
    17) xdotool mousemove --window "$window" "$(x)" "$(y)" click --repeat 2 --delay 40 1 ;;
    18) xdotool type --window "$window" --delay 20 "steve$(rnd 0 99)" ;;
    19)
      if [[ "$resize" == 1 && $((RANDOM % 8)) == 0 ]]; then
        width=$(rnd 160 960)
        height=$(rnd 120 720)
        xdotool windowsize "$window" "$width" "$height"
      else
        xdotool mousemove --window "$window" "$(x)" "$(y)" click 1
      fi ;;
  esac
  sleep "0.0$(rnd 1 9)"
}

# The resident and the history's bytes; the history as the UI map last said.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
anon_kib() { awk '/^RssAnon:/ {print $2}' "/proc/$pid/status"; }
history_bytes() { sed -n 's/.*"historyBytes": *\([0-9]*\).*/\1/p' "$scratch/map.json" 2>/dev/null | head -n 1; }
# The open screens, top last, from the UI map: input that sticks in one screen shows here.
screens() { tr -d '\n ' <"$scratch/map.json" 2>/dev/null | sed -n 's/.*"screens":\[\([^]]*\)\].*/\1/p' | tr -d '"'; }

echo "seed $seed, $minutes min, a sample every $every s, resizes $([[ $resize == 1 ]] && echo on || echo off)"
echo "app: $app"
printf '%8s %10s %10s %12s %14s %8s  %s\n' seconds "RSS MiB" "anon MiB" "history MiB" "RSS-hist MiB" actions screens
start=$(date +%s)
next=$start
actions=0
while :; do
  now=$(date +%s)
  if ((now >= next)); then
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the app ended; its log's tail:"
      tail -n 20 "$scratch/log"
      exit 1
    fi
    r=$(rss_kib)
    a=$(anon_kib)
    h=$(history_bytes)
    h=${h:-0}
    awk -v t=$((now - start)) -v r="$r" -v a="$a" -v h="$h" -v n="$actions" -v s="$(screens)" 'BEGIN {
      printf "%8d %10.1f %10.1f %12.2f %14.1f %8d  %s\n", t, r / 1024, a / 1024, h / 1048576, r / 1024 - h / 1048576, n, s}' | tee -a "$scratch/samples"
    [[ -n "${SHOTS:-}" ]] && mkdir -p "$SHOTS" && import -window root "$SHOTS/at-$((now - start)).png"
    next=$((next + every))
    ((now - start >= minutes * 60)) && break
  fi
  one_action >/dev/null 2>&1 || true
  actions=$((actions + 1))
done

# After the warm-up: the first sample at or past it against the last, and the highest.
awk -v w="$warmup" '$1 >= w && !seen {seen = 1; first = $5; from = $1}
  seen {last = $5; if ($5 > max) max = $5; if (min == "" || $5 < min) min = $5}
  END {if (seen) printf "after %d s: RSS less the history %.1f -> %.1f MiB (range %.1f-%.1f, spread %.1f MiB)\n", from, first, last, min, max, max - min}' \
  "$scratch/samples"
