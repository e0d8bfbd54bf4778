#!/bin/sh
# Windows programs of the cross build under Wine, in the private prefix of the
# build folder, with Wine's own diagnostics off.
#
#   wine_session.sh PREFIX start              create the prefix once, start a virtual
#                                             X screen with a window manager and the
#                                             prefix's wineserver
#   wine_session.sh PREFIX run PROGRAM ARGS   run a program (the CTest emulator) on
#                                             that screen
#   wine_session.sh PREFIX stop               end the wineserver, the window manager
#                                             and the screen
#
# The server stays up between the tests of one run, so that no test pays its
# start-up, and goes away by itself a minute after its last client even if
# the stop step never runs. Wine's desktop binds to the screen it was started
# with, so the screen belongs to the session: PREFIX.session/ holds its
# display number and the ids of the processes to end.
set -eu
prefix=$1
action=$2
shift 2

wine_dir=${TOLVANE_WINE_DIR:-/usr/lib/wine}
state=$prefix.session
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No .NET or HTML engine (no prompt to install them when the prefix is made),
# and no desktop menu entries for the programs run.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian's wineserver script puts -p0 in front of our options, and the server
# then ends with its last client: start the server program itself.
wineserver=$wine_dir/wineserver64
[ -x "$wineserver" ] || wineserver=$wine_dir/wineserver

case $action in
    start)
        mkdir -p "$prefix" "$state"
        # Xvfb picks a free display number itself and reports it. Nothing
        # started here may hold the caller's output open (see below).
        rm -f "$state/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
            3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
        echo $! >"$state/xvfb.pid"
        for _ in $(seq 200); do [ -s "$state/display" ] && break; sleep 0.05; done
        DISPLAY=:$(tr -dc '0-9' <"$state/display")
        export DISPLAY
        # A window manager gives focus to new windows and turns Alt+F4 into a
        # real close request.
        jwm </dev/null >"$state/jwm.log" 2>&1 &
        echo $! >"$state/jwm.pid"
        # The server and the services that the first program of a session
        # starts (wineboot, services, explorer) outlive this script and every
        # test: started here, with no output of CTest's open in them, or CTest
        # waits for them to end.
        "$wineserver" -p60 </dev/null >/dev/null 2>&1
        if [ -f "$prefix/system.reg" ]; then
            "$wine_dir/wine64" wineboot </dev/null >"$prefix/wineboot.log" 2>&1
        else
            "$wine_dir/wine64" wineboot --init </dev/null >"$prefix/wineboot.log" 2>&1
        fi
        ;;
    run)
        if [ -s "$state/display" ]; then
            DISPLAY=:$(tr -dc '0-9' <"$state/display")
            export DISPLAY
        fi
        exec "$wine_dir/wine64" "$@"
        ;;
    stop)
        # -k asks the server of this prefix, and only that one, to end.
        "$wineserver" -k || true
        "$wineserver" -w || true
        for process in jwm xvfb; do
            if [ -s "$state/$process.pid" ]; then
                kill "$(cat "$state/$process.pid")" 2>/dev/null || true
                rm -f "$state/$process.pid"
            fi
        done
        ;;
    *)
        echo "usage: $0 PREFIX start|run PROGRAM [ARGS]|stop" >&2
        exit 2
        ;;
esac
