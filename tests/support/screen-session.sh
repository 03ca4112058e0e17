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
#
# MOSTREL_SCREEN_SIZE (WIDTHxHEIGHT, default 1600x1200) is the size of the
# screen; MOSTREL_SCREEN_MARGINS ("TOP LEFT BOTTOM RIGHT" in pixels, default
# none) is what a panel takes of it: openbox keeps windows out of it and
# announces the rest as its work area. The program sees the work area the
# manager announces (or, when it announces none, the screen less the margins)
# in MOSTREL_TEST_WORK_AREA ("X Y WIDTH HEIGHT"), to check windows against it.
set -u
manager=${MOSTREL_WINDOW_MANAGER:-openbox}
case "$manager" in
openbox | fluxbox) ;;
*)
    echo "screen-session: MOSTREL_WINDOW_MANAGER is openbox or fluxbox, not $manager" >&2
    exit 2
    ;;
esac

size=${MOSTREL_SCREEN_SIZE:-1600x1200}
if ! [[ "$size" =~ ^([0-9]{3,5})x([0-9]{3,5})$ ]]; then
    echo "screen-session: MOSTREL_SCREEN_SIZE is WIDTHxHEIGHT, not '$size'" >&2
    exit 2
fi
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
margins=${MOSTREL_SCREEN_MARGINS:-0 0 0 0}
if ! [[ "$margins" =~ ^([0-9]{1,4})\ ([0-9]{1,4})\ ([0-9]{1,4})\ ([0-9]{1,4})$ ]]; then
    echo "screen-session: MOSTREL_SCREEN_MARGINS is 'TOP LEFT BOTTOM RIGHT', not '$margins'" >&2
    exit 2
fi
top=${BASH_REMATCH[1]} left=${BASH_REMATCH[2]} bottom=${BASH_REMATCH[3]} right=${BASH_REMATCH[4]}
export MOSTREL_TEST_WORK_AREA="$left $top $((width - left - right)) $((height - top - bottom))"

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
    Xvfb ":$number" -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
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
    # openbox's own defaults with the margins of the panel, in a file of this
    # session, so that a user's configuration does not change what tests see.
    mkdir -p "$work/config/openbox"
    defaults=/etc/xdg/openbox/rc.xml
    if [ ! -r "$defaults" ]; then
        echo "screen-session: openbox's $defaults is missing" >&2
        exit 1
    fi
    sed -e "/<margins>/,/<\/margins>/{s|<top>[0-9]*<|<top>$top<|;s|<bottom>[0-9]*<|<bottom>$bottom<|" \
        -e "s|<left>[0-9]*<|<left>$left<|;s|<right>[0-9]*<|<right>$right<|}" "$defaults" >"$work/config/openbox/rc.xml"
    openbox --sm-disable --config-file "$work/config/openbox/rc.xml" >"$work/$manager.log" 2>&1 &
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

# The work area the manager announces, once it stands: fluxbox takes the
# room of its toolbar from the screen, which the margins above do not know.
announced=""
for _ in $(seq 1 40); do
    now=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    [ -n "$now" ] && [ "$now" = "$announced" ] && break
    announced=$now
    sleep 0.05
done
[ -n "$announced" ] && export MOSTREL_TEST_WORK_AREA="$announced"

"$@"
status=$?
exit $status
