#!/usr/bin/env bash
# Starts the dialog program tolvane3 from build/, installing what is missing
# and building it first when the build is missing or out of date. The program
# needs a screen (an X11 or Wayland session): that is checked first, before
# minutes of building. It runs in the folder run/ of the checkout, which git
# ignores, so the reports and the run trace fort.24 it writes there stay out
# of the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$(pwd)
build_dir=build
program=$checkout/$build_dir/qt/tolvane3
run_dir=$checkout/run

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  cat >&2 <<'MSG'
tolvane3 is a windowed program, and there is no display here ($DISPLAY and
$WAYLAND_DISPLAY are both unset). To use it:
  - run `make run` from a terminal inside a desktop session (X11 or Wayland), or
  - over ssh, forward X: `ssh -X <host>`, then `make run`, or
  - on a virtual screen (nothing visible, e.g. to check that it starts):
      xvfb-run -a make run
MSG
  exit 1
fi

tools/install-deps.sh

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" --target tolvane3

if [[ ! -x $program ]]; then
  echo "tolvane3: $program was not built; is the UI switched off (TOLVANE_BUILD_UI=OFF)?" >&2
  exit 1
fi

mkdir -p "$run_dir"
echo "tolvane3 runs in $run_dir: reports with a relative name and the run trace fort.24 go there."
cd "$run_dir"
exec "$program"
