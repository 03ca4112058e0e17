#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Mostrel and runs every test.
# The tests start a private MariaDB server of their own; no server of the machine is touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# A build folder of its own: the tests need only file and line in their reports,
# which compiles much faster than the program's full debug information.
build=${MOSTREL_TEST_BUILD_DIR:-$here/build-tests}

"$here/scripts/install-deps.sh"
. "$here/scripts/build-setup.sh"
jobs=$(mostrel_jobs)
mostrel_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSTREL_DEBUG_INFO=lines -DMOSTREL_WERROR=ON
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$(mostrel_test_jobs)" --timeout 900
