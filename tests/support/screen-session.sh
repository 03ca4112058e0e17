#!/usr/bin/env bash
# screen-session.sh <program> [arguments...]
#
# Runs one screen test program on an X display of its own, with the openbox
# window manager on it, so that frames, placement and stacking happen as on a
# desktop. Each program gets a display number no other holds, so test
# programs that CTest starts at the same time never meet on one display.
# Exits with the program's exit status.
#
# MOSTREL_WINDOW_MANAGER=fluxbox runs fluxbox instead, which stacks and
# focuses new windows by rules of its own; a run of
# tests/support/repeat-under-load.sh with it set proves a change under both.
set -u
manager=${MOSTREL_WINDOW_MANAGER:-openbox}
case "$manager" in
openbox | fluxbox) ;;
*)
    echo "screen-session: MOSTREL_WINDOW_MANAGER is openbox or fluxbox, not $manager" >&2
    exit 2
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/mostrel-screen.XXXXXX")
xvfb_pid=""
wm_pid=""

finish() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT

# A display number from 100 up, as xvfb-run takes its own from 99: display :0
# is where JUCE looks when DISPLAY is unset, so a test program that runs
# without a display of its own would reach this one and lose it when it ends.
# Where another run holds a number, the server refuses it and the next is tried.
first=$((100 + $$ % 400))
for number in $(seq "$first" $((first + 200))); do
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    # The server writes its display number once it takes connections.
    for _ in $(seq 1 200); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$work/display" ] && break
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
if [ ! -s "$work/display" ]; then
    echo "screen-session: the X server did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# The manager keeps its log and session files under the user's folders; a
# test run must not touch them.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
if [ "$manager" = fluxbox ]; then
    mkdir -p "$work/fluxbox"
    : >"$work/fluxbox/init"
    HOME="$work" fluxbox -rc "$work/fluxbox/init" >"$work/$manager.log" 2>&1 &
else
    openbox --sm-disable >"$work/$manager.log" 2>&1 &
fi
wm_pid=$!

# A window the program maps before the manager runs would be placed by no one.
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        echo "screen-session: $manager did not start" >&2
        cat "$work/$manager.log" >&2
        exit 1
    fi
    sleep 0.05
done

"$@"
status=$?
exit $status
