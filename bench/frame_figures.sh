#!/usr/bin/env bash
# Figures of the editor as a user's machine sees it, under Xvfb with Mesa's software renderer:
#   1. drawing: `--bench-frames N` at 320x240, 960x720 and 1920x1080 beside the floor program
#      (bench/floor: a window that only clears and presents), runs interleaved, medians;
#   2. idle: CPU time of the whole process over 10 s of an untouched editor (welcome panel gone);
#   3. a pencil stroke: CPU time per frame while dragging the pencil over the model;
#   4. start: the first frame after start with an empty shader cache and with a warm one;
#   5. view-stroke (not run by default): with the 2D view open, a pencil drag in the view and one
#      on the model, alternated, that paint about as many cells (the count of skin pixels each
#      changed is printed, read from the autosave written at quit).
# Benchmarks, not tests: nothing here passes or fails.
#
#   bash bench/frame_figures.sh [APP ...]
# APP defaults to build/release/src/vexelbrush; with several (an older build beside a newer
# one) each row has one column per APP. The floor is vx_floor_frames beside the first APP's
# build (FLOOR=... to choose). RUNS=5 by default; FRAMES=1000 a drawing run; SECTIONS="draw idle
# stroke start" to pick.
# APP_ARGS="..." adds arguments to each drawing run of an APP (an --input-script that picks a
# tool, say, so that its options strip is on screen while the frames are counted; "--texture-view" draws them with the 2D view open).
# Without a display the script runs itself under xvfb-run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi
apps=("$@")
[[ ${#apps[@]} -gt 0 ]] || apps=("$root/build/release/src/vexelbrush")
floor=${FLOOR:-$(dirname "$(dirname "${apps[0]}")")/bench/vx_floor_frames}
runs=${RUNS:-5}
# Frames a drawing run times, after the 30 that both programs leave untimed (the interface's
# textures and the driver's programs are made there): 1,000, for steadier means than 300 give.
frames=${FRAMES:-1000}
sections=${SECTIONS:-draw idle stroke start}  # and view-stroke
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ticks=$(getconf CLK_TCK)

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# CPU seconds used so far by process $1, all its threads.
cpu() { awk -v t="$ticks" '{print ($14 + $15) / t}' "/proc/$1/stat"; }
# A clean home for one run of the app.
fresh_home() {
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/data" "$scratch/home/cache" "$scratch/home/config"
}
app_env() {
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" "$@"
}
# Starts APP ($1) in the background with an untouched editor: window found, welcome panel
# tapped away. Sets $pid and $window.
start_editor() {
  fresh_home
  # env, not the app_env function: $! must be the app's own process, not a subshell's.
  # shellcheck disable=SC2086 # EDITOR_ARGS is split into words on purpose
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" "$1" --window 960x720 ${EDITOR_ARGS:-} >"$scratch/log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name Vexelbrush | head -n 1)
  sleep 3.6  # the welcome panel takes taps after 3 s on the app's clock
  for _ in 1 2 3 4; do
    xdotool mousemove --window "$window" 480 612 click 1
    sleep 0.4
  done
  sleep 1
}
stop_editor() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# A pencil drag in APP ($1): a zigzag of 400 moves, one every 10 ms in one xdotool call, 40 a
# row from ($2, $3) by $4 pixels, the rows $5 pixels apart. Prints the CPU ms per frame (60
# frames a second) it cost the app; the app has quit (its autosave written) when it returns.
pencil_drag() {
  start_editor "$1"
  xdotool key --window "$window" p
  sleep 0.5
  local moves=() k c0 c1 t0 t1
  for k in $(seq 0 399); do
    moves+=(mousemove --window "$window" $(($2 + (k % 40) * $4)) $(($3 + (k / 40) * $5)) sleep 0.01)
  done
  xdotool mousemove --window "$window" "$2" "$3" mousedown 1
  c0=$(cpu "$pid")
  t0=$(date +%s.%N)
  xdotool "${moves[@]}"
  c1=$(cpu "$pid")
  t1=$(date +%s.%N)
  xdotool mouseup 1
  stop_editor
  awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.3f\n", (b - a) * 1000 / ((e - s) * 60)}'
}

if [[ " $sections " == *" draw "* ]]; then
  echo "== drawing: ms per frame, --bench-frames $frames, median of $runs interleaved runs"
  for size in 320x240 960x720 1920x1080; do
    for r in $(seq "$runs"); do
      "$floor" --window "$size" --frames "$frames" | sed -n 's/.*mean \([0-9.]*\).*/\1/p' >>"$scratch/floor-$size"
      for i in "${!apps[@]}"; do
        fresh_home
        # shellcheck disable=SC2086 # APP_ARGS is split into words on purpose
        app_env "${apps[$i]}" --window "$size" --bench-frames "$frames" ${APP_ARGS:-} 2>/dev/null |
          sed -n 's/.*mean \([0-9.]*\).*/\1/p' >>"$scratch/app$i-$size"
      done
    done
  done
  printf '%-12s%10s' size floor
  for i in "${!apps[@]}"; do printf '%14s%9s' "app$((i + 1))" "/floor"; done
  printf '\n'
  for size in 320x240 960x720 1920x1080; do
    f=$(median <"$scratch/floor-$size")
    printf '%-12s%10s' "$size" "$f"
    for i in "${!apps[@]}"; do
      a=$(median <"$scratch/app$i-$size")
      printf '%14s%9s' "$a" "$(awk -v a="$a" -v f="$f" 'BEGIN {printf "%.2f", a / f}')"
    done
    printf '\n'
  done
  for i in "${!apps[@]}"; do echo "app$((i + 1)): ${apps[$i]}"; done
fi

if [[ " $sections " == *" idle "* ]]; then
  echo "== idle: % of one core over 10 s of an untouched editor, median of $runs runs"
  for r in $(seq "$runs"); do
    for i in "${!apps[@]}"; do
      start_editor "${apps[$i]}"
      c0=$(cpu "$pid")
      sleep 10
      c1=$(cpu "$pid")
      stop_editor
      awk -v a="$c0" -v b="$c1" 'BEGIN {printf "%.2f\n", (b - a) * 10}' >>"$scratch/idle$i"
    done
  done
  for i in "${!apps[@]}"; do echo "app$((i + 1)): $(median <"$scratch/idle$i") %   ${apps[$i]}"; done
fi

if [[ " $sections " == *" stroke "* ]]; then
  echo "== pencil stroke: CPU ms per frame (60 frames a second) over a 4 s drag, median of $runs runs"
  # A zigzag over the front of the body.
  for _ in $(seq "$runs"); do
    for i in "${!apps[@]}"; do pencil_drag "${apps[$i]}" 440 330 2 8 >>"$scratch/stroke$i"; done
  done
  for i in "${!apps[@]}"; do echo "app$((i + 1)): $(median <"$scratch/stroke$i") ms   ${apps[$i]}"; done
fi

if [[ " $sections " == *" start "* ]]; then
  echo "== start: ms to the first frame, median of $runs runs (cold: MESA_SHADER_CACHE_DISABLE=true)"
  first_frame() { sed -n 's/.*First frame drawn \([0-9.]*\) ms.*/\1/p' "$scratch/log"; }
  for _ in $(seq "$runs"); do
    for i in "${!apps[@]}"; do
      fresh_home
      app_env MESA_SHADER_CACHE_DISABLE=true "${apps[$i]}" --frames 3 >"$scratch/log" 2>&1
      first_frame >>"$scratch/cold$i"
      app_env "${apps[$i]}" --frames 3 >/dev/null 2>&1  # fills the cache
      app_env "${apps[$i]}" --frames 3 >"$scratch/log" 2>&1
      first_frame >>"$scratch/warm$i"
    done
  done
  for i in "${!apps[@]}"; do
    echo "app$((i + 1)): cold $(median <"$scratch/cold$i") ms, warm $(median <"$scratch/warm$i") ms   ${apps[$i]}"
  done
fi

if [[ " $sections " == *" view-stroke "* ]]; then
  echo "== pencil stroke with the 2D view open: CPU ms per frame (60 a second) over a 4 s drag in the view and on the model, median of $runs alternated runs"
  # The view at 960x720 shows the skin at 5 window pixels a pixel from (458, 175); the drag
  # in it crosses the front of the body, 8 columns by 10 rows of pixels. The drag on the model
  # crosses the same front, whose cells are about 4 times larger there.
  autosave() { find "$scratch/home/data" -name autosave.png; }
  for i in "${!apps[@]}"; do
    EDITOR_ARGS=--texture-view start_editor "${apps[$i]}"
    stop_editor
    cp "$(autosave)" "$scratch/untouched.png"
    for _ in $(seq "$runs"); do
      for where in view model; do
        if [[ $where == view ]]; then drag=(560 278 1 5); else drag=(170 290 3 10); fi
        EDITOR_ARGS=--texture-view pencil_drag "${apps[$i]}" "${drag[@]}" >>"$scratch/vs-$where$i"
        compare -metric AE "$scratch/untouched.png" "$(autosave)" null: 2>>"$scratch/vs-cells-$where$i" || true
        echo >>"$scratch/vs-cells-$where$i"
      done
    done
    echo "app$((i + 1)): in the view $(median <"$scratch/vs-view$i") ms ($(median <"$scratch/vs-cells-view$i") pixels painted), on the model $(median <"$scratch/vs-model$i") ms ($(median <"$scratch/vs-cells-model$i") pixels)   ${apps[$i]}"
  done
fi
