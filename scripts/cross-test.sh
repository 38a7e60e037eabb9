#!/usr/bin/env bash
# Builds Vexelbrush for 64-bit ARM Linux with Debian's cross compiler and runs its tests under
# qemu-aarch64: the unit tests, then the GL and end-to-end tests under Xvfb. Installs what is
# missing first: the cross compiler, qemu and the arm64 -dev packages beside the native ones.
# Every test program, and every app that a test starts, is run through qemu-aarch64 by name,
# never through the kernel's binfmt, which may be missing. Usage:
#   scripts/cross-test.sh          build, unit tests, GL and end-to-end tests
#   scripts/cross-test.sh unit     build and unit tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/arm64"
jobs=$(nproc)
only=${1:-all}
bash "$root/scripts/install-deps.sh"

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
cross_pkgs=(g++-aarch64-linux-gnu qemu-user)
arm64_pkgs=(
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libfreetype-dev libspng-dev
  zlib1g-dev libcurl4-openssl-dev libspdlog-dev libfmt-dev libgtest-dev libgmock-dev
  libbenchmark-dev libcpp-httplib-dev libssl-dev libgl1-mesa-dri
)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi
missing=()
for p in "${cross_pkgs[@]}" "${arm64_pkgs[@]/%/:arm64}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

echo "== cross build (arm64)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" >/dev/null
cmake --build "$build" -j "$jobs"

echo "== unit tests under qemu-aarch64"
SDL_AUDIODRIVER=dummy ctest --test-dir "$build" -L unit --output-on-failure -j "$jobs"
[ "$only" = unit ] && exit 0

echo "== GL and end-to-end tests under qemu-aarch64 (Xvfb)"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" -L xvfb --output-on-failure
