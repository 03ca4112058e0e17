#!/usr/bin/env bash
# repeat-under-load.sh [-n runs] [-c cores] [-b busy] [-k] [--] <command> [arguments...]
#
# Runs a command (a screen test, a test program through screen-session.sh, or
# the whole suite through ctest) the given number of times in a row, held to
# a few cores that busy loops share with it, as on a small or slow CI machine:
# a test that passes only when the program outruns the window manager fails
# here. Run it before submitting a change to windows or to the screen tests.
#
#   -n runs   how many times (10)
#   -c cores  the cores the command and the busy loops are held to (0,1)
#   -b busy   how many busy loops run beside it on those cores (2; 0 for none)
#   -k        keep going after a failed run (default: stop at the first)
#
# Each run's output goes to a log file of its own in a folder named at the
# end; prints one line per run (status, seconds) and the count of runs that
# passed. Exits 0 only when every run passed.
#
# Examples:
#   tests/support/repeat-under-load.sh -n 20 -k -- tests/support/screen-session.sh \
#       build-tests/tests/ui/ui_windows_test --gtest_filter='WindowFrameworkTest.*Front*'
#   tests/support/repeat-under-load.sh -n 10 -- ctest --test-dir build-tests -j 4 --output-on-failure
set -u

runs=10
cores=0,1
busy=2
keep_going=0
while getopts "n:c:b:k" option; do
    case "$option" in
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) busy=$OPTARG ;;
    k) keep_going=1 ;;
    *)
        sed -n '2,/^set -u/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then
    echo "repeat-under-load: no command given (-h for help)" >&2
    exit 2
fi
case "$runs" in '' | *[!0-9]*)
    echo "repeat-under-load: -n wants a number" >&2
    exit 2
    ;;
esac
case "$busy" in '' | *[!0-9]*)
    echo "repeat-under-load: -b wants a number" >&2
    exit 2
    ;;
esac
if ! taskset -c "$cores" true 2>/dev/null; then
    echo "repeat-under-load: cannot hold to cores $cores" >&2
    exit 2
fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/mostrel-repeat.XXXXXX")
loaders=()
stop_loaders() {
    for pid in "${loaders[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    loaders=()
}
trap stop_loaders EXIT
trap 'exit 143' TERM INT

for _ in $(seq 1 "$busy"); do
    taskset -c "$cores" bash -c 'while :; do :; done' &
    loaders+=($!)
done

echo "repeat-under-load: $runs runs on cores $cores beside $busy busy loops: $*"
echo "repeat-under-load: logs in $logs"
passed=0
done_runs=0
started=$SECONDS
for run in $(seq 1 "$runs"); do
    begin=$SECONDS
    taskset -c "$cores" "$@" >"$logs/run-$run.log" 2>&1
    status=$?
    done_runs=$run
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        echo "run $run: passed in $((SECONDS - begin)) s"
    else
        echo "run $run: FAILED (status $status) in $((SECONDS - begin)) s, see $logs/run-$run.log"
        grep -E "Failure|FAILED|Expected|Which is|Value of|expected|actual" "$logs/run-$run.log" | head -n 12 | sed 's/^/    /'
        [ "$keep_going" -eq 1 ] || break
    fi
done
echo "repeat-under-load: $passed of $done_runs runs passed in $((SECONDS - started)) s"
[ "$passed" -eq "$runs" ]
