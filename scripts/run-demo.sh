#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo database on first use and opens the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${VEKU_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target vekutherm vekudb
"$build/bin/vekudb" demo
exec "$build/bin/vekutherm"
