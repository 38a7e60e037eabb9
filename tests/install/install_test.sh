#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a person would: from another folder,
# with no assets variable, under a display of its own. Checks the version, a drawn frame, the
# desktop entry and metainfo validators, that the binary is stripped, and that the manual page
# lists every option the help does. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
app="$prefix/bin/vexelbrush"

# The app's own folders, whatever the caller's environment holds.
mkdir -p "$scratch/home" "$scratch/elsewhere"
run() {
  (cd "$scratch/elsewhere" && env -u VEXELBRUSH_ASSETS HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data" \
    XDG_CACHE_HOME="$scratch/home/cache" SDL_AUDIODRIVER=dummy "$@")
}
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(run "$app" --version)
[[ "$version" == *"@PROJECT_VERSION@"* ]] || fail "--version printed '$version'"

run xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --frames 60 --screenshot "$scratch/shot.png" ||
  fail "the installed app did not run"
[ -s "$scratch/shot.png" ] || fail "no screenshot"
# The metainfo's screenshot: the editor past its welcome panel, at the default size.
run xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --bench-frames 30 \
  --screenshot "$build/packaging/editor.png" >/dev/null || fail "no picture of the editor"

if readelf -S "$app" | grep -q '\.debug_info'; then fail "the installed binary is not stripped"; fi

desktop-file-validate "$prefix/share/applications/@VX_APP_ID@.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/@VX_APP_ID@.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/@VX_APP_ID@.metainfo.xml"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/@VX_APP_ID@.png" ] || fail "no ${size}px icon"
done

# Every option of the help is in the manual page, and the page has no option the help lacks.
help_options=$(run "$app" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
man_options=$(zcat "$prefix/share/man/man1/vexelbrush.1.gz" | grep -A1 '^\.TP' |
  sed 's/\\-/-/g; s/\\f[BIR]//g' | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ "$help_options" == "$man_options" ] ||
  fail "the manual page and --help differ: $(diff <(echo "$help_options") <(echo "$man_options") || true)"
echo "install test passed"
