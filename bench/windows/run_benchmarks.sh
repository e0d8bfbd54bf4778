#!/bin/sh
# Runs the Windows benchmarks of a cross build under Wine, in a prefix of their
# own (BUILD/bench-wineprefix, apart from the tests' prefix), on a virtual X
# screen with a window manager, and reports the size of the program.
#
#   run_benchmarks.sh BUILD
set -eu
build=$(realpath "$1")
session=$(dirname "$(realpath "$0")")/../../tests/windows/wine_session.sh
prefix=$build/bench-wineprefix
program=$build/win32/tolvane3.exe
benchmarks=$build/bench/windows

# The programs' own paths as Windows sees them (drive Z: is the root).
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# The shipped program is stripped (CPack); the build's copy carries debug
# information. Start-up is timed on the program as shipped.
shipped=$benchmarks/tolvane3-shipped.exe
x86_64-w64-mingw32-strip -o "$shipped" "$program"

"$session" "$prefix" start
trap '"$session" "$prefix" stop' EXIT

"$session" "$prefix" run "$benchmarks/press_file_bench.exe"
"$session" "$prefix" run "$benchmarks/startup_bench.exe" \
    "$(windows_path "$shipped")" "$(windows_path "$benchmarks/startup_reference.exe")"
echo "tolvane3.exe: $(stat -c %s "$shipped") bytes as shipped" \
     "($(stat -c %s "$program") bytes with debug information)"
