#!/usr/bin/env bash
# The Windows program under Wine on the session's virtual X screen (with its
# window manager), driven only by the keyboard: types the worked example
# through the tab order, runs it with Space on the focused "run" button,
# checks the report and the run trace byte for byte (the time line aside),
# opens and closes the guidance box and the Save-As chooser (a name typed
# without extension comes back with .txt and the next run writes there),
# checks that Esc and Alt+F4 leave the dialog open, and leaves by "exit" with
# exit code 0. A second run names a report in a missing folder: the stop box
# shows, and the program ends with C000001D hex (29; a Linux parent sees the
# low byte) once it is dismissed. A screenshot goes to the artifacts folder.
# Usage: program_on_virtual_screen.sh <wine_session.sh> <prefix> <tolvane3.exe> <artifacts folder>
set -uo pipefail
session=$(realpath "$1")
prefix=$2
program=$(realpath "$3")
artifacts=$4
mkdir -p "$artifacts"
source "$(dirname "$0")/worked_example.sh"

DISPLAY=:$(tr -dc '0-9' <"$prefix.session/display" 2>/dev/null)
[[ $DISPLAY != : ]] || { echo "FAIL: the Wine session has no screen"; exit 1; }
export DISPLAY
unset FORT24

work=$(mktemp -d)
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; import -window root "$artifacts/tolvane3-windows-failure.png" 2>/dev/null; exit 1; }
# Waits for the program to end; sets status (empty if it did not end).
wait_for_end() {
  status=
  for _ in $(seq 200); do
    if ! kill -0 "$program_pid" 2>/dev/null; then wait "$program_pid"; status=$?; program_pid=; return; fi
    sleep 0.05
  done
}

mkdir "$work/run"
cd "$work/run"
"$session" "$prefix" run "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tolvane 2\.3$' | head -n 1)
[[ -n $window ]] || fail "the dialog did not appear: $(cat "$work/program.log")"
activate() { xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"; sleep 0.3; }
# Another visible window of the program than the dialog, once it is there.
other_window() {
  for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --class 'tolvane3.exe' 2>/dev/null); do
      [[ $w != "$window" ]] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
activate

type_worked_example

report="$work/run/tolvane_output.txt"
for _ in $(seq 100); do [[ -s $report ]] && break; sleep 0.05; done
sleep 0.3
expected=$(worked_example_report_without_time_line)
[[ -s $report ]] || fail "no report was written; files: $(ls "$work/run")"
actual=$(grep -av '^ time is ' "$report" | od -An -tx1)
[[ $actual == "$expected" ]] || fail "the report differs:"$'\n'"$(cat -A "$report")"
grep -aq "$worked_example_time_line" "$report" \
  || fail "no time line of the expected form:"$'\n'"$(cat -A "$report")"
[[ $(od -An -tx1 "$work/run/fort.24") == $(worked_example_run_trace) ]] \
  || fail "unexpected run trace: $(cat -A "$work/run/fort.24")"
echo "PASS: the worked example's report and run trace"

# Esc and a close request from the window manager leave the dialog open.
keys Escape
activate
keys alt+F4
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on Esc or Alt+F4"
xdotool search --onlyvisible --name '^Tolvane 2\.3$' >/dev/null || fail "the dialog went away on Esc or Alt+F4"
import -window root "$artifacts/tolvane3-windows-on-virtual-screen.png" 2>/dev/null \
  && echo "screenshot: $artifacts/tolvane3-windows-on-virtual-screen.png"

# From "run": Tab to "input guidance", Space opens the box; Enter closes it.
activate
keys Tab space
box=$(other_window) || fail "the guidance box did not appear"
[[ $(xdotool getwindowname "$box") == "TREMALDI Input Guidance" ]] \
  || fail "the box is titled \"$(xdotool getwindowname "$box")\""
xdotool windowactivate --sync "$box" 2>/dev/null; sleep 0.3
keys Return
only_dialog_left() {
  for _ in $(seq 100); do
    [[ $(xdotool search --onlyvisible --class 'tolvane3.exe' | wc -l) == 1 ]] && return 0
    sleep 0.1
  done
  return 1
}
only_dialog_left || fail "the guidance box stayed open"
echo "PASS: the guidance box opens and closes"

# Back eight tab stops from "input guidance" to "output file": the chooser.
activate
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
chooser=$(other_window) || fail "the chooser did not appear"
xdotool windowactivate --sync "$chooser" 2>/dev/null; sleep 0.5
type_text "chosen"
keys Return
only_dialog_left || fail "the chooser stayed open"
# The focus is back on "output file": Tab 7 times reaches "run".
activate
keys Tab Tab Tab Tab Tab Tab Tab space
for _ in $(seq 200); do [[ -s $work/run/chosen.txt ]] && break; sleep 0.05; done
[[ -s $work/run/chosen.txt ]] || fail "the run after the chooser wrote no chosen.txt; files: $(ls "$work/run")"
echo "PASS: the chooser's name, with .txt added, is where the next run writes"

# From "run": Tab to "input guidance", Tab to "exit", Space.
activate
keys Tab Tab space
wait_for_end
[[ -n $status ]] || fail "the program did not end on \"exit\""
[[ $status == 0 ]] || fail "exit code $status: $(cat "$work/program.log")"
echo "PASS: \"exit\" ends the program with exit code 0"

# A report in a missing folder: the stop box, then the program ends.
"$session" "$prefix" run "$program" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tolvane 2\.3$' | head -n 1)
[[ -n $window ]] || fail "the dialog did not appear again: $(cat "$work/program.log")"
activate
# Tab into the output-file field selects its text; typing replaces it.
keys Tab
type_text 'missing\out.txt'
keys Tab Tab; type_text "1.5"
keys Tab; type_text "2"
keys Tab; type_text "250"
keys Tab; type_text "45.5"
keys Tab space
box=$(other_window) || fail "no stop box for a report in a missing folder"
[[ $(xdotool getwindowname "$box") == "tolvane3 - Fatal Error" ]] \
  || fail "the stop box is titled \"$(xdotool getwindowname "$box")\""
import -window root "$artifacts/tolvane3-windows-fatal-box.png" 2>/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null; sleep 0.3
keys Return
wait_for_end
[[ -n $status ]] || fail "the program did not end after the stop box"
[[ $status == 29 ]] || fail "exit code $status after the stop box, not 29"
[[ ! -e $work/run/missing ]] || fail "a folder was created"
echo "PASS: a report in a missing folder: the stop box, then exit code C000001D (29)"
