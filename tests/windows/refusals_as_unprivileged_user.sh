#!/usr/bin/env bash
# Windows refusals that Wine enforces only for a user who may not write the
# file (root may write anything): runs of the press probe as user 65534, with
# a Wine prefix of that user's own. A folder that user may not write (9), and
# a file it may only read (the real write refusal, then the read-only retry:
# 47). A Linux parent sees the low byte of the exit code.
# Usage: refusals_as_unprivileged_user.sh <press probe .exe> <build folder>
set -uo pipefail
probe=$(realpath "$1")
build=$(realpath "$2")
if [[ $(id -u) != 0 ]]; then
  echo "SKIP: needs root to run a program as user 65534"
  exit 77
fi

user=65534
as_user() { setpriv --reuid=$user --regid=$user --clear-groups "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
# The build folder may lie where that user cannot go (a checkout under /root,
# as on a fresh machine): then the prefix and a copy of the probe live in this
# run's own folder instead, which costs a new prefix each time.
if as_user test -x "$build"; then
  prefix=$build/wineprefix-$user
else
  prefix=$work/wineprefix-$user
fi
mkdir -p "$prefix"
chown "$user:$user" "$prefix"
if ! as_user test -r "$probe"; then
  cp "$probe" "$work/"
  probe=$work/$(basename "$probe")
  chmod 0755 "$probe"
fi
mkdir -m 0777 "$work/trace"
mkdir -m 0755 "$work/locked"
printf 'kept\r\n' >"$work/rootonly.txt"
chmod 0644 "$work/rootonly.txt"
fail() { echo "FAIL: $*"; exit 1; }

# One program run as that user; sets status and message.
press_as_user() {
  message=$(cd "$work" && as_user env -i PATH=/usr/bin:/bin HOME="$prefix" WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    FORT24="Z:${work//\//\\}\\trace\\fort.24" TOLVANE_PROBE_REPORT="$1" \
    /usr/lib/wine/wine64 "$probe" 2>&1 >/dev/null)
  status=$?
}

windows_work="Z:${work//\//\\}"
press_as_user 'locked\out.txt'
[[ $status == 9 ]] || fail "a folder the user may not write: status $status, $message"
[[ $message == *"severe (9): permission to access file denied, unit 10, file $windows_work\\locked\\out.txt"* ]] \
  || fail "unexpected message: $message"
[[ ! -e $work/locked/out.txt ]] || fail "the file was created in the locked folder"

press_as_user 'rootonly.txt'
[[ $status == 47 ]] || fail "a file the user may only read: status $status, $message"
[[ $message == *"severe (47): write to READONLY file, unit 10, file $windows_work\\rootonly.txt"* ]] \
  || fail "unexpected message: $message"
[[ $(cat "$work/rootonly.txt") == $'kept\r' ]] || fail "the read-only file changed"
echo "PASS: refusals as user $user: 9 and 47"
