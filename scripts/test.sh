#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Mostrel and runs every test.
# The tests start a private MariaDB server of their own; no server of the machine is touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MOSTREL_BUILD_DIR:-$here/build}

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
