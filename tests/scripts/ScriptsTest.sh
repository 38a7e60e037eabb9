#!/usr/bin/env bash
# The scripts of scripts/, run from a copy of them in a scratch tree with the programs they
# drive (cmake, ctest, xvfb-run, the package tools, the built binaries) stood in for by stubs
# that write down how they were called: what each test step runs, what run.sh builds, which
# Mesa driver the sanitizer run preloads, and when the package manager is used.
# Usage: ScriptsTest.sh SOURCE_DIR
set -uo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

native_arch=$(gcc -print-multiarch)
root=$scratch/root
bin=$scratch/bin
log=$scratch/calls.log
mkdir -p "$root/scripts" "$bin" "$root/build/asan/src" "$root/build/release/src" \
  "$root/build/fuzz/fuzz"
cp "$src"/scripts/*.sh "$src/scripts/lsan-suppressions.txt" "$root/scripts/"

stub() {  # stub PATH [extra shell lines]: a program that logs its name and arguments
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n%s\n' "$(basename "$1")" "$log" "${2:-}" > "$1"
  chmod +x "$1"
}
for p in cmake ctest apt-get; do stub "$bin/$p"; done
stub "$bin/sudo" 'exec "$@"'
stub "$bin/gcc" 'echo "$VX_FAKE_ARCH"'
stub "$bin/ldd" 'echo "	libasan.so.8 => /lib/libasan.so.8 (0x1)"'
# Installed unless named in VX_MISSING.
stub "$bin/dpkg-query" \
  'for p in $VX_MISSING; do [ "$p" = "$3" ] && exit 1; done; printf "install ok installed"'
# The app under xvfb-run writes the screenshot it is asked for.
stub "$bin/xvfb-run" 'while [ $# -gt 0 ]; do [ "$1" = --screenshot ] && echo x > "$2"; shift; done'
stub "$root/build/asan/src/vexelbrush"
stub "$root/build/release/src/vexelbrush"
stub "$root/build/fuzz/fuzz/fuzz_png"
stub "$root/build/fuzz/fuzz/fuzz_feed"

# run SCRIPT ARGS...: runs a copied script with the stubs first on PATH; its output in $out,
# its exit code in $rc, the calls in $calls.
run() {
  : > "$log"
  out=$(PATH="$bin:$PATH" VX_FAKE_ARCH=${VX_FAKE_ARCH:-$native_arch} VX_MISSING=${VX_MISSING:-} \
    bash "$root/scripts/$1" "${@:2}" 2>&1)
  rc=$?
  calls=$(grep -v '^dpkg-query' "$log")
}
has() { grep -qF -- "$1" <<< "$calls"; }
lacks() { ! grep -qF -- "$1" <<< "$calls"; }

# --- run.sh builds the app alone and says the first build is slow
run run.sh --window 640x480
[ "$rc" = 0 ] || fail "run.sh: exit $rc: $out"
grep -q "first build takes a few minutes" <<< "$(head -n 1 <<< "$out")" ||
  fail "run.sh does not say at the start that the first build is slow: $out"
has "cmake --build $root/build/release --target vexelbrush" || fail "run.sh: $calls"
[ "$(grep -c -- '--build' <<< "$calls")" = 1 ] || fail "run.sh builds more than the app: $calls"
has "vexelbrush --window 640x480" || fail "run.sh does not start the app with its arguments"

# --- each step of test.sh alone runs that step only; no step: all four, in order
# step | a call it makes | calls that belong to the other steps (ROOT: the tree, ~: a space)
while IFS='|' read -r step makes others; do
  run test.sh "$step"
  [ "$rc" = 0 ] || fail "test.sh $step: exit $rc: $out"
  has "${makes//ROOT/$root}" || fail "test.sh $step does not run '$makes': $calls"
  for other in $others; do
    lacks "${other//\~/ }" || fail "test.sh $step runs '$other' of another step"
  done
done <<'EOF'
unit|ctest --test-dir ROOT/build/asan -L unit|xvfb-run fuzz_png -L~xvfb
app|xvfb-run -a|ctest fuzz_png
fuzz|fuzz_feed|ctest xvfb-run
e2e|ctest --test-dir ROOT/build/release -L xvfb|xvfb-run fuzz_png -L~unit
EOF
run test.sh
[ "$rc" = 0 ] || fail "test.sh: exit $rc: $out"
order=$(grep -o -e '-L unit' -e '^xvfb-run' -e '^fuzz_png' -e '^fuzz_feed' -e '-L xvfb' <<< "$calls" |
  tr '\n' ' ')
[ "$order" = "-L unit xvfb-run fuzz_png fuzz_feed -L xvfb " ] || fail "test.sh runs: $order"
run test.sh unit e2e2
[ "$rc" = 2 ] || fail "test.sh with a step it lacks: exit $rc"
grep -q "no step 'e2e2'" <<< "$out" || fail "test.sh does not name the wrong step: $out"
[ -z "$calls" ] || fail "test.sh ran something before refusing a wrong step: $calls"

# --- the sanitizer run preloads the Mesa driver of this machine's own architecture
run test.sh app
has "LD_PRELOAD=/lib/libasan.so.8:/usr/lib/$native_arch/dri/swrast_dri.so" ||
  fail "test.sh app preloads another driver: $calls"
VX_FAKE_ARCH=vx-other-linux-gnu run test.sh app
[ "$rc" != 0 ] || fail "test.sh app goes on without its architecture's driver: $calls"
grep -q "no Mesa software driver at /usr/lib/vx-other-linux-gnu/dri/swrast_dri.so" <<< "$out" ||
  fail "test.sh app does not name the driver it lacks: $out"
lacks xvfb-run || fail "test.sh app started the app with another architecture's driver"

# --- the packages: nothing from the package manager when all are there, else only the missing
run install-deps.sh
[ "$rc" = 0 ] && lacks apt-get || fail "install-deps.sh with every package there: $calls"
VX_MISSING="xdotool libspng-dev" run install-deps.sh
has "apt-get update -q" && has "apt-get install -y -q --no-install-recommends libspng-dev xdotool" ||
  fail "install-deps.sh with two missing: $calls"

[ "$failures" = 0 ] || exit 1
echo "all script checks passed"
