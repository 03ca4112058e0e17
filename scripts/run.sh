#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Mostrel and runs it on a local database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MOSTREL_BUILD_DIR:-$here/build}

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

if [ ! -x "$build/app/Mostrel" ]; then
    echo "The Mostrel program is not part of this build yet." >&2
    exit 1
fi
exec "$build/app/Mostrel"
