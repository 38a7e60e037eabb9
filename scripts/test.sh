#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests. Usage: scripts/test.sh [STEP]...
# The steps, each of which also runs alone; without a step, all four in this order:
#   unit  the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   app   the sanitizer build of the app under Xvfb, leak detection on
#   fuzz  a minute each of fuzzing the PNG decoder and the cross-promotion feed reader (clang,
#         libFuzzer)
#   e2e   the end-to-end tests of the real app (release build), each on an X server of its own
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(unit app fuzz e2e)
for step in "${steps[@]}"; do
  case $step in
    unit | app | fuzz | e2e) ;;
    *)
      echo "scripts/test.sh: no step '$step'; the steps are unit, app, fuzz and e2e" >&2
      echo "usage: scripts/test.sh [unit|app|fuzz|e2e]...   (none: all, in that order)" >&2
      exit 2
      ;;
  esac
done

bash "$root/scripts/install-deps.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Leaks inside a few system libraries are not ours (see the file); any other leak fails a run.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
sanitizers=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SDL_AUDIODRIVER=dummy)
asan_args=(-DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF)

step_unit() {
  echo "== unit tests (ASan + UBSan)"
  bash "$root/scripts/build.sh" "$root/build/asan" "${asan_args[@]}"
  env "${sanitizers[@]}" ctest --test-dir "$root/build/asan" -L unit --output-on-failure -j "$jobs"
}

step_app() {
  echo "== the sanitizer build of the app under Xvfb, leak detection on"
  bash "$root/scripts/build.sh" "$root/build/asan" --target vexelbrush "${asan_args[@]}"
  # SDL unloads Mesa's driver before the leak check, which would leave the driver's own blocks
  # without roots and without a module name to suppress them by; preloading it (after the ASan
  # runtime, which must come first) keeps it mapped to the end. The driver of this machine's
  # own architecture: a second architecture's folder may be there too.
  local app="$root/build/asan/src/vexelbrush" asan_runtime dri_driver
  asan_runtime=$(ldd "$app" | awk '/libasan/ { print $3 }')
  dri_driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  if [ ! -e "$dri_driver" ]; then
    echo "scripts/test.sh: no Mesa software driver at $dri_driver (package libgl1-mesa-dri)" >&2
    return 1
  fi
  env "${sanitizers[@]}" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home" \
    XDG_DATA_HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    env LD_PRELOAD="$asan_runtime:$dri_driver" "$app" --frames 60 --screenshot "$scratch/shot.png"
  test -s "$scratch/shot.png"
}

# Fuzzes one target for a minute. New inputs go to a scratch folder; the committed seeds are
# only read. A crashing input is kept in build/fuzz/crashes for a look afterwards.
fuzz_one() {
  local name=$1 corpus=$2 prefix=$3
  shift 3
  mkdir -p "$scratch/fuzz/new" "$scratch/fuzz/tmp" "$root/build/fuzz/crashes"
  (cd "$scratch/fuzz" && TMPDIR="$scratch/fuzz/tmp" "$root/build/fuzz/fuzz/$name" \
    "$scratch/fuzz/new" "$root/fuzz/corpus/$corpus" -dict="$root/fuzz/corpus/$corpus.dict" \
    "$@" -max_total_time=60 -rss_limit_mb=512 -malloc_limit_mb=256 -print_final_stats=1 \
    -artifact_prefix="$root/build/fuzz/crashes/$prefix" 2>&1 |
    { grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)' || true; })
  rm -rf "$scratch/fuzz"
}

step_fuzz() {
  echo "== fuzzing the PNG decoder (clang, libFuzzer, 60 s)"
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_FUZZ=ON -DVX_BUILD_TESTS=OFF \
    -DVX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$root/build/fuzz" --target fuzz_png fuzz_feed
  fuzz_one fuzz_png png ""
  echo "== fuzzing the cross-promotion feed reader (clang, libFuzzer, 60 s)"
  fuzz_one fuzz_feed feed feed- -max_len=4096
}

step_e2e() {
  echo "== end-to-end tests (release build, Xvfb)"
  bash "$root/scripts/build.sh" "$root/build/release"
  # Each test starts an X server of its own, so they run side by side.
  SDL_AUDIODRIVER=dummy ctest --test-dir "$root/build/release" -L xvfb --output-on-failure \
    -j "$((jobs < 4 ? jobs : 4))"
}

for step in "${steps[@]}"; do
  "step_$step"
done
