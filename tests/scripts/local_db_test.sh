#!/usr/bin/env bash
# The user's private server and the test kit's server start for an ordinary
# user whose PATH lacks the system folders where Debian puts mariadbd. Run as
# root, the scripts are run as "nobody", the way a new user meets them.
set -euo pipefail
project=$1
plain_path=/usr/local/bin:/usr/bin:/bin
work=$(mktemp -d)
sock=$work/home/.local/share/Mostrel/mariadb/server.sock
# What ctest counts as skipped (SKIP_RETURN_CODE).
skipped=77

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody: "$work"
fi
run() { "${as_user[@]}" env -i HOME="$work/home" PATH="$plain_path" "$@"; }

cleanup() {
    local pid_file=${sock%.sock}.pid
    if [ -f "$pid_file" ]; then
        run /usr/bin/mariadb-admin --no-defaults -S "$sock" -u "$(run id -un)" shutdown >/dev/null 2>&1 ||
            kill "$(cat "$pid_file")" 2>/dev/null || true
    fi
    run bash "$project/tests/support/testdb.sh" stop "$work/testdb" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# "nobody" may not enter the checkout (root's home is mode 0700 on Debian):
# the scripts run from a copy in the work folder, which that user owns.
if [ ${#as_user[@]} -gt 0 ]; then
    mkdir -p "$work/project/scripts" "$work/project/tests/support"
    cp "$project/scripts/local-db.sh" "$work/project/scripts/"
    cp "$project/tests/support/testdb.sh" "$work/project/tests/support/"
    chown -R nobody: "$work/project"
    project=$work/project
    if ! run test -r "$project/scripts/local-db.sh"; then
        echo "SKIPPED: nobody cannot read the copy of the scripts in $work (is $(dirname "$work") open to other users?)"
        exit $skipped
    fi
fi

fail() {
    echo "FAILED: $*" >&2
    cat "$work"/home/.local/share/Mostrel/mariadb/server.log "$work"/testdb/server.log 2>/dev/null >&2 || true
    exit 1
}

run mkdir -p "$work/home"
run bash -c 'command -v mariadbd' >/dev/null && fail "mariadbd is on the plain PATH; the test proves nothing"

info=$(run bash "$project/scripts/local-db.sh") || fail "local-db.sh did not start the server"
run grep -q '^port=[0-9]' "$info" || fail "no port in $info"
run /usr/bin/mariadb-admin --no-defaults -S "$sock" -u "$(run id -un)" ping >/dev/null || fail "the server does not answer"
# A second start finds the running server.
[ "$(run bash "$project/scripts/local-db.sh")" = "$info" ] || fail "a second start reported another file"

run bash "$project/tests/support/testdb.sh" start "$work/testdb" >/dev/null || fail "testdb.sh did not start the server"
run grep -q '^port=[0-9]' "$work/testdb/server.info" || fail "no port in the test server's facts"
echo "both servers started without /usr/sbin on PATH"
