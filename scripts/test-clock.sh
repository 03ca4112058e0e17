#!/usr/bin/env bash
# Runs the tests with the clock of the whole run, the private database server
# included, set a few seconds before the last second of a day, of a month, of
# a year and of a leap day; the clock then runs on, so the tests run across the
# turn. Needs a built test folder (scripts/test.sh).
#
#   scripts/test-clock.sh [ctest arguments...]     e.g. -R 'documents_|invoices_' -j4
#
# MOSTREL_CLOCK_INSTANTS replaces the instants (one per line, as date -d reads
# them); MOSTREL_CLOCK_LEAD is how many seconds before an instant the tests start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MOSTREL_TEST_BUILD_DIR:-$here/build-tests}
lead=${MOSTREL_CLOCK_LEAD:-3}
instants=${MOSTREL_CLOCK_INSTANTS:-"2027-03-17 23:59:59
2027-04-30 23:59:59
2027-12-31 23:59:59
2028-02-29 23:59:59"}

library=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1 || true)
[ -n "$library" ] || { echo "faketime is needed (scripts/install-deps.sh)" >&2; exit 2; }

# Every process of the run reads the offset from the real clock in one file,
# which is read again each second: the server, started with the real clock,
# moves with the tests once the offset is written. Only the wall clock moves
# for the programs: with a moved monotonic clock a timed wait (a condition
# variable's wait_for) gets a deadline the kernel reaches only after the offset,
# and hangs. The local peers, in Python, keep both clocks moved: their sleeps
# fail when only the wall clock moves, and they must check certificates made
# at the moved date.
clock=$(mktemp)
peers=$(mktemp -d)
trap 'rm -rf "$clock" "$clock.log" "$peers"' EXIT
echo "+0" >"$clock"
real_python=$(command -v python3)
cat >"$peers/python3" <<PEER
#!/bin/sh
unset FAKETIME_DONT_FAKE_MONOTONIC
exec "$real_python" "\$@"
PEER
chmod +x "$peers/python3"
export MOSTREL_TEST_PYTHON=$peers/python3
export LD_PRELOAD=$library FAKETIME_TIMESTAMP_FILE=$clock FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1

server_time() {
    local info=$build/testdb/server.info socket
    socket=$(sed -n 's/^socket=//p' "$info")
    mariadb --no-defaults -S "$socket" -u "$(id -un)" -N -e "SELECT UNIX_TIMESTAMP()"
}

cd "$build"
failed=0
while IFS= read -r instant; do
    [ -n "$instant" ] || continue
    echo "+0" >"$clock"
    if ! ctest -R '^testdb\.start$' --output-on-failure >"$clock.log"; then
        cat "$clock.log" "$build/testdb/"*.log >&2 || true
        exit 1
    fi
    offset=$(($(date -d "$instant" +%s) - $(LD_PRELOAD= date +%s) - lead))
    printf '%+d\n' "$offset" >"$clock"
    for _ in $(seq 1 50); do
        [ $(($(server_time) - $(date +%s))) -ge -2 ] && [ $(($(server_time) - $(date +%s))) -le 2 ] && break
        sleep 0.2
    done
    echo "== from $(date '+%Y-%m-%d %H:%M:%S'), $lead s before $instant"
    if ! ctest -FS testdb -FC testdb --output-on-failure --timeout 900 "$@"; then
        failed=1
    fi
    ctest -R '^testdb\.stop$' >/dev/null
done <<<"$instants"
exit "$failed"
