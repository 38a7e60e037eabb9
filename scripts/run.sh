#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vexelbrush. Extra arguments go to the app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release"
exec "$root/build/release/src/vexelbrush" "$@"
