#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are
# missing, and brings the installed ones up to the current point release, so
# that every machine builds against the headers a newcomer gets today (a
# machine that keeps older headers can hide a missing #include).
# As root it runs apt-get; otherwise it prints the exact command to run: it
# fails when a package is missing and only warns when one is out of date.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ $(id -u) -ne 0 ]]; then
  if [[ ${#missing[@]} -ne 0 ]]; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  # From the package lists as last fetched: the best a non-root user can tell.
  mapfile -t outdated < <(apt list --upgradable 2>/dev/null | cut -d/ -f1 |
                          grep -x -F -f <(printf '%s\n' "${wanted[@]}") || true)
  if [[ ${#outdated[@]} -ne 0 ]]; then
    echo "warning: Debian packages older than the current point release: ${outdated[*]}" >&2
    echo "  to build against today's headers, run as root:" >&2
    echo "  apt-get update && apt-get install -y --only-upgrade ${outdated[*]}" >&2
  fi
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if ! apt-get update -qq; then
  # Offline: what is installed may still do, but nothing missing can be had.
  echo "warning: apt-get update failed; the installed packages are not brought up to date" >&2
  if [[ ${#missing[@]} -ne 0 ]]; then
    echo "error: cannot install the missing packages: ${missing[*]}" >&2
    exit 1
  fi
  exit 0
fi
if [[ ${#missing[@]} -ne 0 ]]; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq "${missing[@]}"
fi
# Only what is listed (and what those packages need) moves; nothing is added.
apt-get install -y -qq --only-upgrade "${wanted[@]}" | { grep -E '^(Setting up|Unpacking) ' || true; }
