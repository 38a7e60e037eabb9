#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, the sanitizer build of the app under Xvfb with leak detection,
# a minute each of fuzzing the PNG decoder and the cross-promotion feed reader (clang,
# libFuzzer), then the end-to-end tests of the real app under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Leaks inside a few system libraries are not ours (see the file); any other leak fails a run.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
sanitizers=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SDL_AUDIODRIVER=dummy)

echo "== unit tests (ASan + UBSan)"
bash "$root/scripts/build.sh" "$root/build/asan" -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF
env "${sanitizers[@]}" ctest --test-dir "$root/build/asan" -L unit --output-on-failure -j "$jobs"

echo "== the sanitizer build of the app under Xvfb, leak detection on"
# SDL unloads Mesa's driver before the leak check, which would leave the driver's own blocks
# without roots and without a module name to suppress them by; preloading it (after the ASan
# runtime, which must come first) keeps it mapped to the end.
app="$root/build/asan/src/vexelbrush"
asan_runtime=$(ldd "$app" | awk '/libasan/ { print $3 }')
dri_driver=$(ls /usr/lib/*/dri/swrast_dri.so | head -n 1)
env "${sanitizers[@]}" XDG_CONFIG_HOME="$scratch/home" XDG_DATA_HOME="$scratch/home" \
  XDG_CACHE_HOME="$scratch/home" xvfb-run -a -s "-screen 0 1280x1024x24" \
  env LD_PRELOAD="$asan_runtime:$dri_driver" "$app" --frames 60 --screenshot "$scratch/shot.png"
test -s "$scratch/shot.png"

echo "== fuzzing the PNG decoder (clang, libFuzzer, 60 s)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_FUZZ=ON -DVX_BUILD_TESTS=OFF \
  -DVX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/fuzz" --target fuzz_png fuzz_feed
# New inputs go to a scratch folder; the committed seeds are only read. A crashing input is kept
# in build/fuzz/crashes for a look afterwards.
mkdir -p "$scratch/fuzz/new" "$scratch/fuzz/tmp" "$root/build/fuzz/crashes"
(cd "$scratch/fuzz" && TMPDIR="$scratch/fuzz/tmp" "$root/build/fuzz/fuzz/fuzz_png" \
  "$scratch/fuzz/new" "$root/fuzz/corpus/png" -dict="$root/fuzz/corpus/png.dict" \
  -max_total_time=60 -rss_limit_mb=512 -malloc_limit_mb=256 -print_final_stats=1 \
  -artifact_prefix="$root/build/fuzz/crashes/" 2>&1 |
  { grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)' || true; })
rm -rf "$scratch/fuzz"

echo "== fuzzing the cross-promotion feed reader (clang, libFuzzer, 60 s)"
mkdir -p "$scratch/fuzz/new" "$scratch/fuzz/tmp"
(cd "$scratch/fuzz" && TMPDIR="$scratch/fuzz/tmp" "$root/build/fuzz/fuzz/fuzz_feed" \
  "$scratch/fuzz/new" "$root/fuzz/corpus/feed" -dict="$root/fuzz/corpus/feed.dict" \
  -max_len=4096 -max_total_time=60 -rss_limit_mb=512 -malloc_limit_mb=256 -print_final_stats=1 \
  -artifact_prefix="$root/build/fuzz/crashes/feed-" 2>&1 |
  { grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)' || true; })
rm -rf "$scratch/fuzz"

echo "== end-to-end tests (release build, Xvfb)"
bash "$root/scripts/build.sh" "$root/build/release"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$root/build/release" -L xvfb --output-on-failure
