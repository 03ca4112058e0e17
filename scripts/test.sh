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
status=0
ctest --output-on-failure -j "$(mostrel_test_jobs)" --timeout 900 || status=$?
# Run as root, a test that narrowed the machine's temporary folder would break
# every other user's programs; the suite must leave it as it found it.
if [ "$(id -u)" = 0 ]; then
    tmp_mode=$(stat -c %a /tmp)
    if [ "$tmp_mode" != 1777 ]; then
        echo "the tests left /tmp with mode $tmp_mode, not 1777" >&2
        status=1
    fi
fi
exit "$status"
