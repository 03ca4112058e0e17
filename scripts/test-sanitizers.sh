#!/usr/bin/env bash
# Builds Mostrel with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own and runs every test there: any report of a memory error, a leak or undefined
# behaviour fails the run. Like scripts/test.sh, it needs nothing but a Debian machine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MOSTREL_SANITIZE_BUILD_DIR:-$here/build-asan}

"$here/scripts/install-deps.sh"
. "$here/scripts/build-setup.sh"
jobs=$(mostrel_jobs)
mostrel_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSTREL_SANITIZE=ON -DMOSTREL_DEBUG_INFO=lines -DMOSTREL_WERROR=ON
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$(mostrel_test_jobs)" --timeout 1800
