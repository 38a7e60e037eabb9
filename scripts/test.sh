#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the end-to-end tests of the real app under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

echo "== unit tests (ASan + UBSan)"
bash "$root/scripts/build.sh" "$root/build/asan" -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  SDL_AUDIODRIVER=dummy ctest --test-dir "$root/build/asan" -L unit --output-on-failure -j "$jobs"

echo "== end-to-end tests (release build, Xvfb)"
bash "$root/scripts/build.sh" "$root/build/release"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$root/build/release" -L xvfb --output-on-failure
