#!/usr/bin/env bash
# The built program on a virtual X screen with a small window manager, driven
# only by the keyboard: types the worked example through the tab order, runs
# it with Space on the focused "run" button, checks the report and the run
# trace on disk, checks that Esc and Alt+F4 leave the dialog open, and leaves
# by "exit" with status 0, having printed nothing (a start as root without
# XDG_RUNTIME_DIR included). Then the window-size tests of the ui test
# program run on the same screen and window manager. A screenshot goes to
# the artifacts folder.
# Usage: program_on_virtual_screen.sh <tolvane3> <artifacts folder> <ui_tests>
set -uo pipefail
program=$(realpath "$1")
artifacts=$2
ui_tests=$(realpath "$3")
mkdir -p "$artifacts"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (see tools/debian-packages.txt)"
    # make test installs it: under CI a missing tool is a failure, not a skip.
    [[ -n "${CI:-}" ]] && exit 1
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display number itself and reports it, so that parallel
# runs never race for one.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
display=$(tr -dc '0-9' < "$work/display")
[[ -n $display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM FORT24
# As a root shell starts it: no runtime folder named. Qt's fallback for it
# lands in the temporary folder, here the test's own.
unset XDG_RUNTIME_DIR
export TMPDIR="$work"

# A window manager turns Alt+F4 into a real close request.
if command -v jwm >/dev/null; then
  jwm >"$work/jwm.log" 2>&1 &
  pids+=($!)
  sleep 0.3
fi

mkdir "$work/run"
cd "$work/run"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tolvane 2\.3$' | head -n 1)
[[ -n $window ]] || fail "the dialog did not appear: $(cat "$work/program.log")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.1; }
type_text() { xdotool type --clearmodifiers --delay 40 "$1"; sleep 0.1; }

# The focus starts on "output file"; Tab passes the output-file field (which
# keeps "tolvane_output.txt") and reaches the chemical name.
keys Tab Tab
type_text "compound A"
keys Tab; type_text "1.5"
keys Tab; type_text "2"
keys Tab; type_text "250"
keys Tab; type_text "45.5"
keys Tab space   # "run"

report="$work/run/tolvane_output.txt"
for _ in $(seq 100); do [[ -s $report ]] && break; sleep 0.05; done
sleep 0.3
[[ -s $report ]] || fail "no report was written; files: $(ls "$work/run")"
grep -q "groundwater screening cond (ppb) =   6.29E-01 " "$report" \
  || fail "the report lacks the concentration line:"$'\n'"$(cat "$report")"
grep -q "SCREENING MODEL" "$report" || fail "the report has no banner before its run block"
grep -q "compound A" "$report" || fail "the report lacks the chemical name typed"
grep -q $'\r$' "$report" || fail "the report's lines do not end with CR LF"
[[ -f "$work/run/fort.24" ]] || fail "no run trace fort.24"
trace=$(od -An -c "$work/run/fort.24" | tr -s ' ')
[[ $(tr -d ' \r\n' < "$work/run/fort.24") == "00" ]] || fail "unexpected run trace: $trace"

# Esc and a close request from the window manager leave the dialog open.
keys Escape
xdotool windowactivate --sync "$window" 2>/dev/null || true
keys alt+F4
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on Esc or Alt+F4"
xdotool search --onlyvisible --name '^Tolvane 2\.3$' >/dev/null || fail "the dialog went away on Esc or Alt+F4"

xwd_ok=1
import -window root "$artifacts/tolvane3-on-virtual-screen.png" 2>/dev/null || xwd_ok=0
[[ $xwd_ok == 1 ]] && echo "screenshot: $artifacts/tolvane3-on-virtual-screen.png"

# From "run": Tab to "input guidance", Tab to "exit", Space.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
keys Tab Tab space
status=
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then wait "$program_pid"; status=$?; break; fi
  sleep 0.05
done
[[ -n $status ]] || fail "the program did not end on \"exit\""
[[ $status == 0 ]] || fail "exit status $status: $(cat "$work/program.log")"
[[ ! -s $work/program.log ]] || fail "the program printed:"$'\n'"$(cat "$work/program.log")"
echo "PASS: report, run trace and exit status 0, nothing printed"

# The chooser and the fatal box with a long path, inside this screen.
(cd "$work/run" && QT_QPA_PLATFORM=xcb "$ui_tests" \
  --gtest_filter='OutputChooser.OpensWithEveryColumnReadableInsideTheScreen:FatalErrorBox.WrapsALongPathAtItsSeparatorsInsideTheScreen') \
  >"$work/sizes.log" 2>&1 || fail "window sizes on the virtual screen:"$'\n'"$(cat "$work/sizes.log")"
echo "PASS: the chooser and the fatal box fit the virtual screen"
