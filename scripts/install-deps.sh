#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Vexelbrush.
# Safe to run again: packages already present are left alone.
set -euo pipefail
# clang, libclang-rt-14-dev (libFuzzer, sanitizer runtimes) and llvm (llvm-symbolizer, for
# readable sanitizer and fuzzer reports) serve the fuzz step of test.sh. libegl-dev and
# libegl-mesa0: --render's off-screen context (EGL on Mesa's surfaceless platform, no display).
pkgs=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev llvm
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libegl-dev libfreetype-dev fonts-dejavu-core
  libglm-dev libspng-dev zlib1g-dev libcurl4-openssl-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libcli11-dev googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth imagemagick xdotool libgl1-mesa-dri libegl-mesa0 mesa-utils
  desktop-file-utils appstream lintian
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
