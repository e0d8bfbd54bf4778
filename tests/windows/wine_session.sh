#!/bin/sh
# Windows programs of the cross build under Wine, in the private prefix of the
# build folder, with Wine's own diagnostics off.
#
#   wine_session.sh PREFIX start              create the prefix once, start its wineserver
#   wine_session.sh PREFIX run PROGRAM ARGS   run a program (the CTest emulator)
#   wine_session.sh PREFIX stop               end that prefix's wineserver
#
# The server stays up between the tests of one run, so that no test pays its
# start-up, and goes away by itself a minute after its last client even if
# the stop step never runs.
set -eu
prefix=$1
action=$2
shift 2

wine_dir=${TOLVANE_WINE_DIR:-/usr/lib/wine}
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
        mkdir -p "$prefix"
        # The server and the services that the first program of a session
        # starts (wineboot, services, explorer) outlive this script and every
        # test: started here, with no output of CTest's open in them, or CTest
        # waits for them to end.
        "$wineserver" -p60 </dev/null >/dev/null 2>&1
        boot=--init
        [ -f "$prefix/system.reg" ] && boot=--update
        "$wine_dir/wine64" wineboot $boot </dev/null >"$prefix/wineboot.log" 2>&1
        ;;
    run)
        exec "$wine_dir/wine64" "$@"
        ;;
    stop)
        # -k asks the server of this prefix, and only that one, to end.
        "$wineserver" -k || true
        "$wineserver" -w || true
        ;;
    *)
        echo "usage: $0 PREFIX start|run PROGRAM [ARGS]|stop" >&2
        exit 2
        ;;
esac
