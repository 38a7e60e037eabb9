#!/usr/bin/env bash
# Builds the release, makes the Debian package with CPack and checks it: its contents, lintian
# (no errors), and, with --install-check (CI), an install with apt, a start of the installed app
# and its removal, only where no vexelbrush package is installed already.
# Usage: scripts/package.sh [--install-check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
bash "$root/scripts/install-deps.sh"
echo "== the release build"
bash "$root/scripts/build.sh" "$build"
echo "== the Debian package"
rm -f "$build"/vexelbrush_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vexelbrush_*_"$(dpkg --print-architecture)".deb)
echo "$deb"

fail() { echo "FAIL: $*" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vexelbrush ./usr/share/vexelbrush/Skins/steve.png \
  ./usr/share/vexelbrush/icons/pencil.png ./usr/share/vexelbrush/sounds/click.wav \
  ./usr/share/applications/app.vexelbrush.skineditor.desktop \
  ./usr/share/icons/hicolor/256x256/apps/app.vexelbrush.skineditor.png \
  ./usr/share/icons/hicolor/scalable/apps/app.vexelbrush.skineditor.svg \
  ./usr/share/metainfo/app.vexelbrush.skineditor.metainfo.xml \
  ./usr/share/man/man1/vexelbrush.1.gz ./usr/share/doc/vexelbrush/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
if grep -q '\.ttf$' <<<"$contents"; then fail "the package carries fonts of its own"; fi
dpkg-deb -f "$deb" Depends

echo "== lintian"
# Errors fail the run; the warnings left are listed in the README.
lintian --fail-on error --tag-display-limit 0 "$deb"

if [ "${1:-}" = "--install-check" ]; then
  echo "== install, start and remove the package"
  if dpkg-query -W -f='${Status}' vexelbrush 2>/dev/null | grep -q "install ok installed"; then
    echo "a vexelbrush package is installed already: not touching it"
  else
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get install -y -q --no-install-recommends "$deb" >/dev/null
    scratch=$(mktemp -d)
    status=0
    (cd "$scratch" && env -u VEXELBRUSH_ASSETS HOME="$scratch" XDG_CONFIG_HOME="$scratch/c" \
      XDG_DATA_HOME="$scratch/d" XDG_CACHE_HOME="$scratch/k" /usr/bin/vexelbrush --version &&
      env -u VEXELBRUSH_ASSETS HOME="$scratch" XDG_CONFIG_HOME="$scratch/c" \
        XDG_DATA_HOME="$scratch/d" XDG_CACHE_HOME="$scratch/k" SDL_AUDIODRIVER=dummy \
        /usr/bin/vexelbrush --headless --frames 30) || status=$?
    rm -rf "$scratch"
    $SUDO apt-get remove -y -q vexelbrush >/dev/null
    [ "$status" -eq 0 ] || fail "the installed app did not run"
    echo "installed, ran and removed"
  fi
fi
