#!/usr/bin/env bash
# Installs what is missing, builds the app (only the app and what it needs), and starts
# Vexelbrush. Extra arguments go to the app.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Vexelbrush: building the app; the first build takes a few minutes, later ones seconds."
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" --target vexelbrush
exec "$root/build/release/src/vexelbrush" "$@"
