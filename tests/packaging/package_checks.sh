#!/usr/bin/env bash
# The Debian package as a user and an administrator meet it, one step per
# CTest test:
#   build    BUILD_DIR WORK    make the .deb with CPack into WORK
#   lintian  WORK              Debian's own checks: no error tags
#   metadata DIR               the desktop entry and the AppStream metadata, as
#                              configured into DIR
#   install  WORK              install the .deb into a scratch root WORK/root
#   version  WORK              the installed tolvane3 --version
#   window   WORK              the installed desktop entry starts tolvane3 on Xvfb
#   remove   WORK              remove and purge the package: the scratch root as before
#   source   BUILD_DIR WORK SOURCE_DIR
#                              cmake --install with DESTDIR and a prefix, then
#                              the uninstall that `make uninstall` runs
# The parts for tolvane3-batch run only when that program was built
# (TOLVANE_BATCH_BUILT=1).
set -uo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (see tools/debian-packages.txt)"
      # make test installs it: under CI a missing tool is a failure, not a skip.
      [[ -n "${CI:-}" ]] && exit 1
      exit 77
    fi
  done
}
# dpkg installs into the scratch root only as root (files owned by root).
need_root() {
  if [[ $(id -u) != 0 ]]; then
    echo "SKIP: installing a package into a scratch root needs root"
    [[ -n "${CI:-}" ]] && exit 1
    exit 77
  fi
}
the_deb() {
  local debs=("$1"/*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "expected one .deb in $1, found: ${debs[*]}"
  echo "${debs[0]}"
}
pids=()  # what a step started, ended when the script ends
files_under() { (cd "$1" && find . -mindepth 1 -path ./var/lib/dpkg -prune -o -print | LC_ALL=C sort); }

app_id=org.tolvane.tolvane3
# What every installation must hold, relative to the prefix.
expected_files=(
  bin/tolvane3
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man1/tolvane3.1.gz
  share/doc/tolvane3/copyright
  share/doc/tolvane3/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
check_installed() {  # PREFIX_DIR
  local prefix=$1 file
  for file in "${expected_files[@]}"; do
    [[ -f $prefix/$file ]] || fail "not installed: $file"
  done
  [[ -x $prefix/bin/tolvane3 ]] || fail "bin/tolvane3 is not executable"
  if [[ ${TOLVANE_BATCH_BUILT:-0} == 1 ]]; then
    [[ -x $prefix/bin/tolvane3-batch ]] || fail "bin/tolvane3-batch is not installed"
    [[ -f $prefix/share/man/man1/tolvane3-batch.1.gz ]] || fail "tolvane3-batch has no manual page"
  fi
}

step_build() {
  local build_dir=$1 work=$2
  need cpack dpkg-shlibdeps
  rm -rf "$work" && mkdir -p "$work"
  cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$work/cpack.log")"
  local deb control listing
  deb=$(the_deb "$work") || exit 1
  listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c"
  echo "$listing"
  control=$(dpkg-deb -f "$deb" Package Version Section Maintainer Depends Description)
  echo "$control"
  grep -qx 'Version: 2.3.0.0' <<<"$control" || fail "wrong version"
  grep -qx 'Section: science' <<<"$control" || fail "wrong section"
  grep -q '^Maintainer: .*<.*@.*>$' <<<"$control" || fail "no maintainer address"
  # dpkg-shlibdeps found the libraries the programs link.
  for library in libc6 libqt6widgets6 libstdc++6; do
    grep -q "^Depends:.*\b$library (>=" <<<"$control" || fail "Depends lacks $library"
  done
  if [[ ${TOLVANE_BATCH_BUILT:-0} == 1 ]]; then
    grep -q ' ./usr/bin/tolvane3-batch$' <<<"$listing" || fail "tolvane3-batch is not packaged"
  fi
  echo "PASS: $(basename "$deb")"
}

step_lintian() {
  need lintian
  local deb output
  deb=$(the_deb "$1") || exit 1
  # Run from the package's folder: lintian as root says so on stderr, nothing more.
  output=$(cd "$1" && lintian --display-info --display-experimental --pedantic "$deb" 2>&1)
  echo "$output"
  if grep -q '^E: ' <<<"$output"; then fail "lintian reports errors"; fi
  echo "PASS: lintian shows no errors"
}

step_metadata() {
  need desktop-file-validate appstreamcli
  local dir=$1 output
  output=$(desktop-file-validate "$dir/$app_id.desktop" 2>&1) \
    || fail "desktop-file-validate: $output"
  echo "$output"
  # The entry names Science and Education, as asked of it; the validator's
  # hint that it then shows in both menus is the intended result.
  if grep -v ': hint: ' <<<"$output" | grep -q .; then fail "desktop-file-validate: $output"; fi
  appstreamcli validate --no-net --pedantic "$dir/$app_id.metainfo.xml" \
    || fail "appstreamcli validate"
  echo "PASS: desktop entry and AppStream metadata"
}

step_install() {
  local work=$1 root=$1/root deb depends alternatives package name
  need dpkg dpkg-query
  need_root
  deb=$(the_deb "$work") || exit 1
  rm -rf "$root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/available"
  # The scratch database holds the packages the .deb depends on, as this
  # machine has them installed (their files stay where they are): dpkg itself
  # then checks that the computed dependencies hold here.
  depends=$(dpkg-deb -f "$deb" Depends)
  local installed=()
  IFS=',' read -ra alternatives_list <<<"$depends"
  for alternatives in "${alternatives_list[@]}"; do
    IFS='|' read -ra names <<<"$alternatives"
    for package in "${names[@]}"; do
      name=$(sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' <<<"$package")
      if [[ $(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) == installed ]]; then
        installed+=("$(dpkg-query -W -f='${binary:Package}' "$name")")
        break
      fi
    done
  done
  dpkg-query --status "${installed[@]}" >"$root/var/lib/dpkg/status" 2>/dev/null \
    || fail "cannot read the status of ${installed[*]}"
  for package in "${installed[@]}"; do : >"$root/var/lib/dpkg/info/$package.list"; done
  files_under "$root" >"$work/before-install.txt"

  dpkg --root="$root" --install "$deb" || fail "dpkg --install into the scratch root"
  [[ $(dpkg-query --root="$root" -W -f='${db:Status-Status} ${Version}' tolvane3) == "installed 2.3.0.0" ]] \
    || fail "tolvane3 is not installed in the scratch root"
  check_installed "$root/usr"
  echo "PASS: installed into $root"
}

step_version() {
  local root=$1/root output
  need_root
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tolvane3" --version) \
    || fail "tolvane3 --version failed"
  [[ $output == "tolvane3 (tolvane) 2.3.0.0" ]] || fail "tolvane3 --version: $output"
  echo "$output"
  if [[ ${TOLVANE_BATCH_BUILT:-0} == 1 ]]; then
    output=$("$root/usr/bin/tolvane3-batch" --version) || fail "tolvane3-batch --version failed"
    grep -q '2\.3\.0\.0' <<<"$output" || fail "tolvane3-batch --version: $output"
    echo "$output"
  fi
  echo "PASS: the installed programs name their version"
}

step_window() {
  local root=$1/root work exec_line
  need Xvfb xdotool
  need_root
  work=$(mktemp -d)
  window_work=$work
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$window_work"' EXIT
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM FORT24
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  # Started as the menu starts it: the Exec line of the installed entry, with
  # the scratch root's bin/ first on the path.
  exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop")
  [[ $exec_line == tolvane3 ]] || fail "unexpected Exec line: $exec_line"
  mkdir "$work/run"
  (cd "$work/run" && PATH="$root/usr/bin:$PATH" exec $exec_line) >"$work/program.log" 2>&1 &
  pids+=($!)
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tolvane 2\.3$' | head -n 1)
  [[ -n $window ]] || fail "the dialog did not appear: $(cat "$work/program.log")"
  # The window's class is the one the entry's StartupWMClass names.
  xdotool search --onlyvisible --class '^tolvane3$' | grep -qx "$window" \
    || fail "the dialog's window class is not tolvane3"
  [[ $(readlink "/proc/${pids[1]}/exe") == "$root/usr/bin/tolvane3" ]] \
    || fail "the program that runs is not the installed one"
  echo "PASS: the installed entry starts tolvane3 and its window shows"
}

step_remove() {
  local work=$1 root=$1/root
  need dpkg
  need_root
  # Removal (what apt remove does) takes the files; the purge then the
  # package's records.
  dpkg --root="$root" --remove tolvane3 || fail "dpkg --remove"
  files_under "$root" >"$work/after-remove.txt"
  diff -u "$work/before-install.txt" "$work/after-remove.txt" || fail "the removal left files behind"
  dpkg --root="$root" --purge tolvane3 || fail "dpkg --purge"
  ! ls "$root/var/lib/dpkg/info/" | grep -q '^tolvane3\.' || fail "dpkg still has records of tolvane3"
  [[ -z $(dpkg-query --root="$root" -W -f='${db:Status-Status}' tolvane3 2>/dev/null) ]] \
    || fail "tolvane3 is still known to the scratch database"
  echo "PASS: nothing of the package is left"
}

step_source() {
  local build_dir=$1 work=$2 source_dir=$3 stage prefix=/opt/tolvane-test
  stage=$work/stage
  rm -rf "$work" && mkdir -p "$stage"
  DESTDIR=$stage cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" \
    || fail "cmake --install: $(cat "$work/install.log")"
  cp "$build_dir/install_manifest.txt" "$work/installed-files.txt"
  check_installed "$stage$prefix"
  # A desktop looks for the entry, the icon and the metadata under the prefix.
  grep -qx "$prefix/share/applications/$app_id.desktop" "$work/installed-files.txt" \
    || fail "the manifest lacks the desktop entry"
  DESTDIR=$stage cmake -DMANIFEST="$work/installed-files.txt" -P "$source_dir/packaging/uninstall.cmake" \
    >"$work/uninstall.log" || fail "uninstall: $(cat "$work/uninstall.log")"
  local left
  left=$(find "$stage" -mindepth 1 ! -type d)
  [[ -z $left ]] || fail "uninstall left files: $left"
  [[ ! -e $stage$prefix/share/doc/tolvane3 ]] || fail "uninstall left the documentation folder"
  echo "PASS: installed under DESTDIR$prefix and uninstalled"
}

step=$1
shift
"step_$step" "$@"
