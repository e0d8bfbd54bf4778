#!/usr/bin/env bash
# The installer, first as tables (msiinfo), then as a user meets it: installed
# with msiexec /i /qn into a fresh Wine prefix of the test's own, the Start
# menu shortcut read field by field from its .lnk file (target, working
# folder, icon), the dialog started as the shortcut starts it (its target in
# its working folder) and driven by the keyboard through the worked example,
# whose report and run trace must appear in the user's Documents folder byte
# for byte; the window carries the program's icon. msiexec /x /qn then takes
# away every installed file and the shortcut, and leaves the report.
# Wine shows neither the Start menu nor "Apps and features": the shortcut is
# checked as the file Windows reads, the uninstall entry as the MSI's tables.
# Usage: installer_under_wine.sh <installer.msi> <session prefix (for its screen)> <stage folder> <tolvane3.ico>
set -uo pipefail
export LC_ALL=C
installer=$(realpath "$1")
session_prefix=$2
stage=$(realpath "$3")
icon=$(realpath "$4")
source "$(dirname "$0")/worked_example.sh"

fail() { echo "FAIL: $*"; exit 1; }

# --- The tables -------------------------------------------------------------
table() { msiinfo export "$installer" "$1" | tr -d '\r' | tail -n +4; }  # rows only, tab-separated
tables=$(msiinfo tables "$installer") || fail "msiinfo cannot read the installer"
for name in File Component Directory Shortcut Icon Upgrade Property; do
  grep -qx "$name" <<<"$tables" || fail "the installer has no $name table"
done
grep -qx CustomAction <<<"$tables" && [[ -n $(table CustomAction) ]] && fail "the installer has custom actions"
[[ $(table File | cut -f2,3 | sort) == $(printf '%s\t%s\n' \
  "BatchProgram" "tolvane3-batch.exe" "DialogProgram" "tolvane3.exe" "Licence" "LICENSE.txt" "ReadMe" "README.txt" | sort) ]] \
  || fail "the File table: $(table File)"
grep -qP '^INSTALLDIR\tProgramFiles64Folder\ttolvane$' <<<"$(table Directory)" \
  || fail "not installed into Program Files\\tolvane: $(table Directory)"
# Shortcut: Shortcut, Directory_, Name, Component_, Target, Arguments,
# Description, Hotkey, Icon_, IconIndex, ShowCmd, WkDir.
IFS='|' read -r -a shortcut <<<"$(table Shortcut | tr '\t' '|')"  # tabs would merge empty fields
[[ ${shortcut[1]} == ProgramMenuFolder && ${shortcut[2]} == "tolvane 2.3" && ${shortcut[4]} == "[#tolvane3.exe]" \
  && ${shortcut[8]} == tolvane3.ico && ${shortcut[11]} == PersonalFolder ]] \
  || fail "the Shortcut table: $(table Shortcut)"
property() { table Property | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }
[[ $(property ALLUSERS) == 1 && $(property ARPPRODUCTICON) == tolvane3.ico && $(property ProductVersion) == 2.3.0.0 ]] \
  || fail "the properties: $(table Property)"
upgrade_code=$(property UpgradeCode)
[[ $upgrade_code == "{4F3B6C1E-2A7D-4C58-9E61-0B7A5D2C9E13}" ]] || fail "the upgrade code is $upgrade_code"
grep -q "^$upgrade_code"$'\t' <<<"$(table Upgrade)" || fail "no Upgrade row for the upgrade code: $(table Upgrade)"
grep -q '^RemoveExistingProducts'$'\t' <<<"$(table InstallExecuteSequence)" \
  || fail "an older version would not be removed: $(table InstallExecuteSequence)"
msiinfo suminfo "$installer" | grep -q '^Template: x64;1033$' || fail "not a 64-bit installer: $(msiinfo suminfo "$installer")"
echo "PASS: the installer's tables (files, Program Files\\tolvane, the shortcut, the uninstall entry's icon and version, the upgrade code)"

# --- A user's machine ----------------------------------------------------------
work=$(mktemp -d)
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
unset FORT24
wine_dir=${TOLVANE_WINE_DIR:-/usr/lib/wine}
wine=$wine_dir/wine64
wineserver=$wine_dir/wineserver64
[[ -x $wineserver ]] || wineserver=$wine_dir/wineserver
DISPLAY=:$(tr -dc '0-9' <"$session_prefix.session/display" 2>/dev/null)
[[ $DISPLAY != : ]] || fail "the Wine session has no screen"
export DISPLAY
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Each step waits for the prefix's server to end before the next starts.
in_wine() { "$wine" "$@"; local status=$?; "$wineserver" -w; return $status; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null; }
windows_path() { "$wine" winepath -w "$1" 2>/dev/null; }

in_wine wineboot --init >"$work/wineboot.log" 2>&1 || fail "no Wine prefix: $(cat "$work/wineboot.log")"
in_wine msiexec /i "$(windows_path "$installer")" /qn \
  >"$work/install.log" 2>&1 || fail "msiexec /i failed: $(cat "$work/install.log")"
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/"Program Files"/tolvane
for file in tolvane3.exe tolvane3-batch.exe README.txt LICENSE.txt; do
  cmp -s "$installed/$file" "$stage/$file" || fail "$file is not installed as built"
done
echo "PASS: msiexec /i installs both programs, the read-me and the licence into Program Files\\tolvane"

# The shortcut, read as Windows reads it (the shell link binary format).
lnk=$(find "$drive_c" -name 'tolvane 2.3.lnk' | head -n 1)
# Wine's installer puts it into the installing user's Start menu even with
# ALLUSERS set; Windows Installer puts it into that of all users (the
# tables above: ALLUSERS 1, the shortcut in ProgramMenuFolder).
[[ -n $lnk && $lnk == */"Start Menu"/Programs/"tolvane 2.3.lnk" ]] \
  || fail "no shortcut \"tolvane 2.3\" in a Start menu: ${lnk:-none}"
read -r -a lnk_bytes <<<"$(od -An -v -tu1 "$lnk" | tr -s ' \n' '  ')"
u16() { echo $((lnk_bytes[$1] + 256 * lnk_bytes[$1 + 1])); }
u32() { echo $(($(u16 "$1") + 65536 * $(u16 $(($1 + 2))))); }
ansi_at() { local at=$1 text=; while ((lnk_bytes[at] != 0)); do text+=$(printf "\\x$(printf %x "${lnk_bytes[at]}")"); at=$((at + 1)); done; echo "$text"; }
[[ $(u32 0) == 76 ]] || fail "the shortcut is no shell link"
flags=$(u32 20)
at=76
((flags & 0x1)) && at=$((at + 2 + $(u16 $at)))  # the target as an item list
target=
if ((flags & 0x2)); then                        # the target as a path
  target=$(ansi_at $((at + $(u32 $((at + 16))))))
  at=$((at + $(u32 $at)))
fi
# The texts that follow, each present when its flag is set: name, relative
# path, working folder, arguments, icon location.
declare -A texts
for flag_name in 4:name 8:relative 16:working 32:arguments 64:icon; do
  ((flags & ${flag_name%%:*})) || continue
  count=$(u16 $at)
  text=
  for ((i = 0; i < count; i++)); do
    ((flags & 0x80)) && c=$(u16 $((at + 2 + 2 * i))) || c=${lnk_bytes[at + 2 + i]}
    ((c != 0)) || continue  # a terminating NUL counted in
    text+=$(printf "\\x$(printf %x "$c")")
  done
  texts[${flag_name#*:}]=$text
  ((flags & 0x80)) && at=$((at + 2 + 2 * count)) || at=$((at + 2 + count))
done
[[ ${target,,} == 'c:\program files\tolvane\tolvane3.exe' ]] || fail "the shortcut's target is \"$target\""
working=${texts[working]:-}
[[ $working =~ ^[Cc]:\\users\\[^\\]+\\Documents\\?$ ]] || fail "the shortcut's working folder is \"$working\""
documents=$(unix_path "$working")
[[ -d $documents ]] || fail "the working folder $working does not exist"
shortcut_icon=$(unix_path "${texts[icon]:-none}")
cmp -s "$shortcut_icon" "$icon" || fail "the shortcut's icon \"${texts[icon]:-}\" is not the program's icon"
echo "PASS: the shortcut starts $target in $working, with the program's icon"

# The dialog started as the shortcut starts it.
(cd "$documents" && exec "$wine" "$(unix_path "$target")") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 90 xdotool search --sync --onlyvisible --name '^Tolvane 2\.3$' | head -n 1)
[[ -n $window ]] || fail "the dialog did not appear: $(cat "$work/program.log")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
type_worked_example
report=$documents/tolvane_output.txt
for _ in $(seq 100); do [[ -s $report ]] && break; sleep 0.05; done
sleep 0.3
[[ -s $report ]] || fail "no report in the Documents folder; it holds: $(ls "$documents")"
[[ $(grep -av '^ time is ' "$report" | od -An -tx1) == $(worked_example_report_without_time_line) ]] \
  || fail "the report differs:"$'\n'"$(cat -A "$report")"
grep -aq "$worked_example_time_line" "$report" || fail "no time line of the expected form"
[[ $(od -An -tx1 "$documents/fort.24") == $(worked_example_run_trace) ]] || fail "no run trace in the Documents folder"
[[ $(ls "$installed" | sort | tr '\n' ' ') == "LICENSE.txt README.txt tolvane3-batch.exe tolvane3.exe " ]] \
  || fail "the program wrote into Program Files: $(ls "$installed")"
echo "PASS: started from the shortcut, the worked example's report and fort.24 land in Documents"

# The window's icon, as the window manager gets it: a 32 by 32 image among
# the sizes, with the pixels of the icon's image.
# Printed as numbers: width, height and the ARGB pixels of each image in turn.
xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$work/window_icon.txt" 2>&1
window_icon_32=$(sed 's/^[^=]*=//' "$work/window_icon.txt" | tr -d ' \n' | tr ',' '\n' | awk '
  { value[NR] = $1 }
  END {
    for (at = 1; at + 1 <= NR; at += 2 + value[at] * value[at + 1]) {
      if (value[at] != 32 || value[at + 1] != 32) continue
      for (i = at + 2; i < at + 2 + 1024; i++) printf "%.0f\n", value[i]
      exit
    }
  }')
[[ -n $window_icon_32 ]] || fail "the window carries no 32 by 32 icon: $(head -c 300 "$work/window_icon.txt")"
expected_icon_32=$(convert "ico:$icon" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' \n' '  ' \
  | awk '{ for (i = 1; i + 3 <= NF; i += 4) printf "%.0f\n", (($(i + 3) * 256 + $i) * 256 + $(i + 1)) * 256 + $(i + 2) }')
[[ $window_icon_32 == "$expected_icon_32" ]] || fail "the window's 32 by 32 icon is not the program's icon"
echo "PASS: the window carries the program's icon"

xdotool windowactivate --sync "$window" 2>/dev/null; sleep 0.3
keys Tab Tab space   # from "run" to "exit"
for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end on \"exit\""
wait "$program_pid"; program_pid=
"$wineserver" -w

# The uninstall takes every installed file and the shortcut, not the report.
in_wine msiexec /x "$(windows_path "$installer")" /qn >"$work/uninstall.log" 2>&1 \
  || fail "msiexec /x failed: $(cat "$work/uninstall.log")"
left=$(find "$installed" -type f 2>/dev/null)
[[ -z $left ]] || fail "left after the uninstall: $left"
[[ ! -e $lnk ]] || fail "the shortcut is left after the uninstall"
[[ -e $shortcut_icon ]] && fail "the shortcut's icon is left after the uninstall"
[[ $(grep -av '^ time is ' "$report" | od -An -tx1) == $(worked_example_report_without_time_line) ]] \
  || fail "the uninstall changed the user's report"
[[ -e $documents/fort.24 ]] || fail "the uninstall took the user's fort.24"
echo "PASS: msiexec /x removes every installed file and the shortcut and leaves the user's report"
