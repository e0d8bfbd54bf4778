#!/bin/sh
# Passes when every DLL that the given Windows programs import is a system
# DLL: the compiler's runtime (libgcc, libstdc++, winpthread) must be linked in.
set -eu
objdump=${TOLVANE_OBJDUMP:-x86_64-w64-mingw32-objdump}
status=0
for program in "$@"; do
    imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
    if [ -z "$imports" ]; then
        echo "$program: no import table found" >&2
        status=1
    fi
    for dll in $imports; do
        case $(echo "$dll" | tr 'A-Z' 'a-z') in
            kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | advapi32.dll | msvcrt.dll | \
            shell32.dll | comctl32.dll | ole32.dll) ;;
            *)
                echo "$program imports $dll, which a Windows machine does not have" >&2
                status=1
                ;;
        esac
    done
done
exit $status
