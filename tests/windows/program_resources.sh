#!/bin/sh
# The resources linked into the Windows program, read back from the .exe:
# dialog template 101 control by control, the icon group "TOLVANE3" with its
# one 32x32 16-colour image 1, and the version record.
# Usage: program_resources.sh <tolvane3.exe> <windres>
set -eu
resources=$("$2" -i "$1" -O rc)
fail() { echo "FAIL: $*"; printf "%s\n" "$resources"; exit 1; }

dialog=$(printf "%s\n" "$resources" | sed -n '/^101 DIALOGEX/,/^END/p')
expected='101 DIALOGEX 40, 40, 242, 191
STYLE 0x90c000c0
EXSTYLE 0x40000
CAPTION "Tolvane 2.3"
FONT 8, "MS Sans Serif"
BEGIN
  CONTROL "output file", 1013, "BUTTON", 0x50010000, 5, 5, 50, 14
  CONTROL "", 1014, "EDIT", 0x50810080, 65, 5, 160, 12
  CONTROL "", 1010, "EDIT", 0x50810080, 27, 30, 90, 12
  CONTROL "", 1006, "EDIT", 0x50810080, 27, 48, 50, 12
  CONTROL "", 1007, "EDIT", 0x50810080, 27, 66, 50, 12
  CONTROL "", 1008, "EDIT", 0x50810080, 27, 84, 50, 12
  CONTROL "", 1009, "EDIT", 0x50810080, 27, 102, 50, 12
  CONTROL "run", 30002, "BUTTON", 0x50010000, 20, 120, 95, 24
  CONTROL "input guidance", 1012, "BUTTON", 0x50010000, 185, 150, 52, 14
  CONTROL "exit", 30001, "BUTTON", 0x50010000, 185, 170, 50, 14
  CONTROL "application rate (lb/acre)", -1, "STATIC", 0x50020000, 92, 52, 78, 8
  CONTROL "number of applications", -1, "STATIC", 0x50020000, 92, 68, 75, 10
  CONTROL "Koc (mL/g)", -1, "STATIC", 0x50020000, 92, 86, 50, 10
  CONTROL "soil metabolism halflife (days)", -1, "STATIC", 0x50020000, 92, 104, 105, 10
  CONTROL "chemical name", -1, "STATIC", 0x50020000, 127, 32, 70, 10
  CONTROL "Groundwater Concentration (ppb)", -1, "STATIC", 0x50020000, 25, 150, 120, 10
  CONTROL "", 1011, "EDIT", 0x50800080, 45, 165, 65, 15
END'
[ "$dialog" = "$expected" ] || fail "dialog 101 differs from the template"

printf "%s\n" "$resources" | grep -q '^"TOLVANE3" 14 ' || fail "no icon group TOLVANE3"
printf "%s\n" "$resources" | grep -q '"\\040\\040\\020\\000", 1, 4, 0x[0-9a-f]*L, 1' \
  || fail "the icon group does not hold image 1 of 32x32 pixels, 16 colours, 4 bits"

for line in 'FILEVERSION 2, 3, 0, 0' 'PRODUCTVERSION 2, 3, 0, 0' 'BLOCK "040904E4"' \
    'VALUE "FileDescription", "tolvane windows application"' 'VALUE "FileVersion", "2.3"' \
    'VALUE "InternalName", "tolvane3"' 'VALUE "ProductName", "tolvane"' \
    'VALUE "ProductVersion", "2.3"' 'VALUE "Translation", 0x409, 1252'; do
  printf "%s\n" "$resources" | grep -qF "$line" || fail "the version record lacks: $line"
done
echo "PASS: dialog 101, icon group TOLVANE3 and the version record"
