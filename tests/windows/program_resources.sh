#!/bin/sh
# The resources linked into the Windows program, read back from the .exe:
# dialog template 101 control by control, the icon group "TOLVANE3" with its
# one 32x32 16-colour image 1, and the version record. The dialog is compared
# with the templates of app/dialog_template.cpp (rendered by
# main_dialog_script.exe under Wine and compiled by the same windres), the
# version record with the numbers and texts of the generated app/version.h.
# Usage: program_resources.sh <tolvane3.exe> <windres> <app/version.h>
#                             <wine_session.sh> <wine prefix> <main_dialog_script.exe>
set -eu
windres=$2
version_header=$3
resources=$("$windres" -i "$1" -O rc)
fail() { echo "FAIL: $*"; printf "%s\n" "$resources"; exit 1; }
dialogs() { sed -n '/^[0-9]* DIALOGEX/,/^END/p'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$4" "$5" run "$6" | tr -d '\r' >"$work/templates.rc" || fail "main_dialog_script.exe failed"
grep -q DIALOGEX "$work/templates.rc" || fail "main_dialog_script.exe wrote no dialog"
# A program file keeps no memory flags, which windres shows for a resource
# script's dialog (MOVEABLE PURE DISCARDABLE): they are left out.
expected=$("$windres" -i "$work/templates.rc" -O rc | dialogs \
  | sed -E 's/^([0-9]+ DIALOGEX)( (MOVEABLE|PURE|DISCARDABLE))+ /\1 /')
[ "$(printf "%s\n" "$resources" | dialogs)" = "$expected" ] || fail "the dialogs differ from the templates:
$expected"

printf "%s\n" "$resources" | grep -q '^"TOLVANE3" 14 ' || fail "no icon group TOLVANE3"
printf "%s\n" "$resources" | grep -q '"\\040\\040\\020\\000", 1, 4, 0x[0-9a-f]*L, 1' \
  || fail "the icon group does not hold image 1 of 32x32 pixels, 16 colours, 4 bits"

# The value of a macro of app/version.h.
macro() {
  value=$(sed -n "s/^#define $1 //p" "$version_header")
  [ -n "$value" ] || fail "$version_header defines no $1"
  printf "%s" "$value"
}
numbers="$(macro TOLVANE_VERSION_MAJOR), $(macro TOLVANE_VERSION_MINOR), $(macro TOLVANE_VERSION_PATCH), $(macro TOLVANE_VERSION_TWEAK)"
text=$(macro TOLVANE_VERSION_TEXT)
for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" 'BLOCK "040904E4"' \
    "VALUE \"FileDescription\", $(macro TOLVANE_FILE_DESCRIPTION)" "VALUE \"FileVersion\", $text" \
    "VALUE \"InternalName\", $(macro TOLVANE_INTERNAL_NAME)" "VALUE \"ProductName\", $(macro TOLVANE_PRODUCT_NAME)" \
    "VALUE \"ProductVersion\", $text" 'VALUE "Translation", 0x409, 1252'; do
  printf "%s\n" "$resources" | grep -qF "$line" || fail "the version record lacks: $line"
done
echo "PASS: dialog 101, icon group TOLVANE3 and the version record"
