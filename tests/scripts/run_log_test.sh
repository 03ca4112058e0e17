#!/usr/bin/env bash
# scripts/run.sh leaves the terminal to the user: the program's log goes to the
# log file in the user's data folder, which the terminal names, and the
# previous start's log is kept. The build, the packages and the server are
# stood in for; the program is a stand-in that logs to standard error.
set -euo pipefail
project=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

copy=$work/project
mkdir -p "$copy/scripts" "$copy/resources" "$work/bin" "$work/build/program" "$work/home"
cp "$project/scripts/run.sh" "$project/scripts/build-setup.sh" "$copy/scripts/"
printf '#!/bin/sh\n' >"$copy/scripts/install-deps.sh"
printf '#!/bin/sh\necho %s/server.info\n' "$work" >"$copy/scripts/local-db.sh"
printf '#!/bin/sh\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "run $*" >&2\necho "a line on standard output"\n' >"$work/build/program/Mostrel"
chmod +x "$copy/scripts/"*.sh "$work/bin/cmake" "$work/build/program/Mostrel"
echo "a translation" >"$copy/resources/slovensko.txt"

start() {
    umask 022
    env -i HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" DISPLAY=:99 MOSTREL_BUILD_DIR="$work/build" \
        bash "$copy/scripts/run.sh" 2>&1
}

log=$work/home/.local/share/Mostrel/Mostrel-run.log
terminal=$(start) || fail "run.sh failed: $terminal"
case $terminal in *"run --local-server"* | *"standard output"*) fail "the log went to the terminal: $terminal" ;; esac
case $terminal in *"$log"*) ;; *) fail "the terminal does not say where the log is: $terminal" ;; esac
grep -q "^run --local-server $work/server.info$" "$log" || fail "the log file lacks the program's line"
grep -q "^a line on standard output$" "$log" || fail "the log file lacks the program's standard output"
# It holds every statement the program sends: the user's alone, as Debian makes a home 0755.
[ "$(stat -c %a "$log")" = 600 ] || fail "the log has mode $(stat -c %a "$log"), not 600"
[ "$(stat -c %a "$(dirname "$log")")" = 700 ] || fail "the log's folder is not 700"

echo "second start" >>"$log"
start >/dev/null || fail "the second start failed"
grep -q "^second start$" "$log.1" || fail "the previous start's log was not kept"
grep -q "^second start$" "$log" && fail "the new log holds the previous one"
chmod 644 "$log.1"
echo "third start" >>"$log"
chmod 644 "$log"
start >/dev/null || fail "the third start failed"
[ "$(stat -c %a "$log")" = 600 ] && [ "$(stat -c %a "$log.1")" = 600 ] || fail "an older log stayed readable by others"
echo "the program's log went to $log"
