#!/usr/bin/env bash
# shellcheck disable=SC2317  # the clean-up functions run from traps
# Runs the README's `make test` on a fresh Debian 12 that has only `make`, as a
# newcomer gets it: a minimal Debian 12 root (debootstrap, minbase) brought up
# to today's point release with bookworm-updates and bookworm-security, a clean
# clone of a commit of this checkout in /root/tolvane3, and then, as root in
# that root, `make test`, which installs everything else itself through
# tools/install-deps.sh. Not part of `make test`: run it by hand, as root, before
# closing work that touches the dependencies, the build or the install step.
#
# The root gets what a real machine has: /proc, /sys, /dev with /dev/pts and a
# tmpfs /dev/shm, a tmpfs /run, an on-disk /tmp (as Debian 12 has), and the
# host's /etc/resolv.conf for apt. The mounts live in a mount namespace of
# their own, so that they are gone when the run ends, however it ends; they
# are also unmounted one by one on the way out.
set -euo pipefail
# The whole script is one block, read before any of it runs: a checkout that
# changes while a run goes on (a pull, a commit) does not change the run. The
# part inside the mount namespace is started from the same text.
{

readonly checkout_in_root=/root/tolvane3
readonly chroot_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

usage() {
  cat <<'USAGE'
Usage: tools/fresh-debian.sh [options] [REF]

Runs `make test` as root in a freshly bootstrapped Debian 12 root that has only
`make`; `make test` installs everything else itself. Needs root, debootstrap
(installed with apt-get when missing) and about 6.5 GB free where the root goes.
It takes a while (about 29 minutes on 2 otherwise idle cores, twice that when
the machine is busy). Prints the time of the `make test` step and of the whole
run, keeps the full log, and exits with the status of `make test`.

  REF                 commit, branch or tag of this checkout to test (default
                      HEAD); committed work only: a clean clone, not the
                      working tree
  --root DIR          build the root in DIR, which must not exist yet
                      (default: a new folder under /var/tmp)
  --keep              keep the root afterwards for inspection (default: remove
                      it); enter it with `chroot DIR`
  --base FILE         reuse a bootstrapped base: unpack FILE (a tar) when it
                      exists, else bootstrap and save the base there first; the
                      root is brought up to date with apt either way
  --log FILE          the log (default: /var/tmp/tolvane3-fresh-debian-<time>.log)
  --mirror URL        the Debian mirror (default: the one this machine's apt
                      uses for bookworm, else http://deb.debian.org/debian)
  --security-mirror URL
                      the security mirror (default: the one this machine's apt
                      uses for bookworm-security, else
                      http://deb.debian.org/debian-security)
  -h, --help          this text
USAGE
}

say() { printf '== %s\n' "$*"; }
die() { printf 'fresh-debian: %s\n' "$*" >&2; exit 1; }

# Every process whose root is the folder $1 (a run's leftovers: a Wine server,
# an X server) is ended: TERM, then KILL after five seconds.
end_processes_in() {
  local root=$1 pid pids=() tries
  for tries in 1 2 3 4 5 6; do
    pids=()
    for pid in /proc/[0-9]*; do
      [[ $pid/root -ef $root ]] 2>/dev/null && pids+=("${pid#/proc/}")
    done
    [[ ${#pids[@]} -eq 0 ]] && return 0
    if [[ $tries -eq 1 ]]; then
      for pid in "${pids[@]}"; do
        say "still running in the root: $pid $(cat "/proc/$pid/comm" 2>/dev/null || true)"
      done
    fi
    if [[ $tries -lt 6 ]]; then kill -TERM "${pids[@]}" 2>/dev/null || true; else kill -KILL "${pids[@]}" 2>/dev/null || true; fi
    sleep 1
  done
}

# Mount points at or below the folder $1, deepest first.
mounts_below() {
  local root=$1
  awk -v root="$root" '{
      p = $5; gsub(/\\040/, " ", p)
      if (p == root || index(p, root "/") == 1) print p
    }' /proc/self/mountinfo | sort -r
}

unmount_below() {
  local root=$1 point
  while read -r point; do
    [[ -n $point ]] || continue
    umount "$point" 2>/dev/null || umount -l "$point" || true
  done < <(mounts_below "$root")
}

# ---------------------------------------------------------------------------
# The part inside the mount namespace: mounts, apt up to date, make test.
# Called as: fresh-debian.sh --in-namespace ROOT RESULT_FILE
if [[ ${1:-} == --in-namespace ]]; then
  root=$2
  result=$3
  mounted=()
  unmount_all() {
    end_processes_in "$root"
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
      umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    mounted=()
    unmount_below "$root"
  }
  trap unmount_all EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  mount_at() {  # mount_at TARGET mount-arguments...
    local target=$1
    shift
    mount "$@" "$target"
    mounted+=("$target")
  }
  mount_at "$root/proc" -t proc proc
  mount_at "$root/sys" -t sysfs sysfs
  mount_at "$root/dev" --bind /dev
  mount_at "$root/dev/pts" --bind /dev/pts
  mount_at "$root/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev shm
  mount_at "$root/run" -t tmpfs -o mode=0755,nosuid,nodev run
  mkdir -m 1777 "$root/run/lock"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"

  # in_root_at DIR command...: as root logged in to the root, in DIR.
  in_root_at() {
    local dir=$1
    shift
    chroot "$root" /usr/bin/env -i -C "$dir" PATH="$chroot_path" HOME=/root LANG=C.UTF-8 \
      TERM="${TERM:-dumb}" USER=root LOGNAME=root SHELL=/bin/bash "$@"
  }
  in_root() { in_root_at /root "$@"; }

  say "apt: bookworm, bookworm-updates, bookworm-security"
  in_root DEBIAN_FRONTEND=noninteractive apt-get update -q
  in_root DEBIAN_FRONTEND=noninteractive apt-get full-upgrade -y -q
  # shellcheck disable=SC2016  # dpkg-query formats, not shell expansions
  say "the root: Debian $(cat "$root/etc/debian_version"), libc6 $(in_root dpkg-query -W -f='${Version}' libc6)," \
    "$(in_root dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$') packages," \
    "make $(in_root dpkg-query -W -f='${Version}' make)"
  for tool in git g++ cmake; do
    if in_root sh -c "command -v $tool" >/dev/null; then
      die "the root has $tool before make test; it should have only make"
    fi
  done

  say "make test in $checkout_in_root (as root, chroot)"
  start=$(date +%s)
  status=0
  in_root_at "$checkout_in_root" make test || status=$?
  seconds=$(($(date +%s) - start))
  printf '%s %s\n' "$status" "$seconds" >"$result"
  say "size of the root: $(du -sxh "$root" | cut -f1)"
  exit "$status"
fi

# ---------------------------------------------------------------------------
# The outer part: options, the root, the clone; the namespace; the summary.
script=$(realpath "$0")
script_text=$(<"$script")
checkout=$(dirname "$(dirname "$script")")

root=
keep=0
base=
log=
mirror=
security_mirror=
ref=HEAD
while [[ $# -gt 0 ]]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --root) root=${2:?--root needs a folder}; shift 2 ;;
    --keep) keep=1; shift ;;
    --base) base=${2:?--base needs a file}; shift 2 ;;
    --log) log=${2:?--log needs a file}; shift 2 ;;
    --mirror) mirror=${2:?--mirror needs a URL}; shift 2 ;;
    --security-mirror) security_mirror=${2:?--security-mirror needs a URL}; shift 2 ;;
    -*) usage >&2; die "unknown option $1" ;;
    *) ref=$1; shift ;;
  esac
done

[[ $(id -u) -eq 0 ]] || die "run as root (debootstrap, mounts and chroot need it)"
umask 022

# The first URI this machine's apt uses for the suite $1 (one-line and deb822
# sources).
apt_uri_for() {
  local suite=$1 file line words i
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -r $file ]] || continue
    while read -r line; do
      line=${line%%#*}
      read -r -a words <<<"$line"
      [[ ${words[0]:-} == deb ]] || continue
      i=1
      if [[ ${words[1]:-} == "["* ]]; then
        while [[ $i -lt ${#words[@]} && ${words[i]} != *"]" ]]; do i=$((i + 1)); done
        i=$((i + 1))
      fi
      if [[ ${words[i + 1]:-} == "$suite" ]]; then
        printf '%s\n' "${words[i]%/}"
        return 0
      fi
    done <"$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -r $file ]] || continue
    awk -v want="$suite" '
      function flush(   n, s, u, i) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) if (s[i] == want) { split(uris, u, " "); sub(/\/$/, "", u[1]); print u[1]; found = 1 }
        }
        types = uris = suites = enabled = key = ""
      }
      found { exit }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (key == "uris") uris = uris " " $0; else if (key == "suites") suites = suites " " $0; next }
      {
        key = tolower($0); sub(/:.*/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { if (!found) flush() }' "$file" | head -n 1 | grep . && return 0
  done
  return 1
}
[[ -n $mirror ]] || mirror=$(apt_uri_for bookworm) || mirror=http://deb.debian.org/debian
[[ -n $security_mirror ]] || security_mirror=$(apt_uri_for bookworm-security) \
  || security_mirror=http://deb.debian.org/debian-security

[[ -e $checkout/.git ]] || die "$checkout is not a git checkout"
git_in_checkout() { git -c safe.directory="$checkout" -C "$checkout" "$@"; }
commit=$(git_in_checkout rev-parse --verify --quiet "$ref^{commit}") || die "no commit $ref in $checkout"

stamp=$(date +%Y%m%d-%H%M%S)
[[ -n $log ]] || log=/var/tmp/tolvane3-fresh-debian-$stamp.log
log=$(realpath -m "$log")
mkdir -p "$(dirname "$log")"
: >"$log"
# Everything goes to the terminal and to the log; tee ignores Ctrl+C so that
# the clean-up is still written.
exec > >(trap '' INT TERM; exec tee -a "$log") 2>&1
tee_pid=$!

script_start=$(date +%s)
if [[ -n $root ]]; then
  root=$(realpath -m "$root")
  [[ ! -e $root ]] || die "$root exists already; --root wants a new folder"
  [[ $root != / ]] || die "--root / is not a folder to bootstrap into"
  mkdir -p "$root"
else
  root=$(mktemp -d /var/tmp/tolvane3-fresh-debian.XXXXXX)
fi
chmod 0755 "$root"
result=$(mktemp /var/tmp/tolvane3-fresh-debian-result.XXXXXX)

finish() {
  local status=$?
  trap - EXIT INT TERM
  end_processes_in "$root"
  unmount_below "$root"
  rm -f "$result"
  if [[ $status -eq 130 || $status -eq 143 ]]; then
    say "interrupted after $(($(date +%s) - script_start)) s"
  fi
  if [[ $keep -eq 1 ]]; then
    say "the root is kept in $root (enter it with: chroot $root /bin/bash)"
  elif [[ -n $(mounts_below "$root") ]]; then
    say "something is still mounted below $root; it is left in place"
  else
    rm -rf --one-file-system "$root"
    say "removed the root $root"
  fi
  say "log: $log"
  exec >&- 2>&-
  wait "$tee_pid" 2>/dev/null || true
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

say "commit $commit ($ref) of $checkout"
say "root: $root; mirrors: $mirror, $security_mirror"
say "log: $log"
available_kb=$(df -Pk "$root" | awk 'NR == 2 { print $4 }')
if [[ $available_kb -lt $((8 * 1024 * 1024)) ]]; then
  say "warning: only $((available_kb / 1024 / 1024)) GB free under $root; a run takes about 6.5 GB"
fi

if [[ -n $base && -f $base ]]; then
  say "unpacking the base $base"
  tar -xpf "$base" --numeric-owner -C "$root"
else
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap \
      || { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap; }
  fi
  say "debootstrap --variant=minbase --include=make bookworm $root $mirror"
  debootstrap --variant=minbase --include=make bookworm "$root" "$mirror"
  if [[ -n $base ]]; then
    say "saving the base in $base"
    mkdir -p "$(dirname "$base")"
    tar -cf "$base.part" --numeric-owner --one-file-system -C "$root" .
    mv "$base.part" "$base"
  fi
fi
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
SOURCES

say "cloning $commit into $checkout_in_root"
git_in_checkout clone --quiet --no-hardlinks --no-checkout "$checkout" "$root$checkout_in_root"
git -C "$root$checkout_in_root" checkout --quiet --detach "$commit"

status=0
unshare --mount --propagation private -- bash -c "$script_text" fresh-debian.sh --in-namespace "$root" "$result" \
  || status=$?

make_status=''
make_seconds=''
if [[ -s $result ]]; then read -r make_status make_seconds <"$result"; fi
whole=$(($(date +%s) - script_start))
clock() { printf '%dh%02dm%02ds' $(($1 / 3600)) $(($1 % 3600 / 60)) $(($1 % 60)); }
echo
if [[ -n $make_status ]]; then
  say "make test: $( [[ $make_status -eq 0 ]] && echo passed || echo "failed (status $make_status)" ), $(clock "$make_seconds")"
  if [[ $make_status -ne 0 ]]; then
    # ctest's lists of failed tests and make's own error lines, from the log.
    awk '/^The following tests FAILED:/ { listing = 1; next }
         listing && /^[ \t]/ { print "   " $0; next }
         { listing = 0 }
         /^make(\[[0-9]+\])?: \*\*\*/ || /^FAILED: / { print "   " $0 }' "$log"
  fi
else
  say "make test did not run: the root's set-up failed (status $status)"
fi
say "whole run: $(clock "$whole")"
exit "$status"
}
