#!/usr/bin/env bash
# Compares every #include of the tree's C++ files with the dependency table in
# README.md (section "Dependencies"): a quoted include must name a file of
# the including file's own folder or of a folder its row allows, and an
# angle include of Qt (<Q...>) or of windows.h only where its row allows
# that. Prints every offending line; exit status 1 when there is one.
# Usage: check_layering.sh <source root>
set -uo pipefail
root=${1:-.}
cd "$root" || exit 2

# folder -> allowed folders (blank-separated), folder -> windowing headers.
declare -A may_include windowing
while IFS='|' read -r _ folder allowed headers _; do
  folder=$(tr -d ' `' <<<"$folder")
  [[ $folder == */ ]] || continue
  may_include[$folder]=$(tr -d '`,¹²³' <<<"$allowed")
  windowing[$folder]=$headers
done < <(awk '/^## /{on = ($0 == "## Dependencies")} on && /^\| `/' README.md)
(( ${#may_include[@]} > 0 )) || { echo "README.md has no dependency table"; exit 2; }

# The listed folder a path lies in, the longest listed prefix, into $found.
folder_of() {
  local f
  found=
  for f in "${!may_include[@]}"; do
    [[ $1 == "$f"* && ${#f} -gt ${#found} ]] && found=$f
  done
}

status=0
complain() { echo "$1: $2"; status=1; }

sources=(-type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \))
outside=(\( -name '.git' -o -name 'build*' \) -prune -o)

while IFS= read -r -d '' file; do
  file=${file#./}
  folder_of "$file"
  [[ -n $found ]] || complain "$file" "lies in no folder of the dependency table"
done < <(find . "${outside[@]}" "${sources[@]}" -print0)

# One pass over every include line of the tree: file:line:text.
while IFS= read -r line; do
  file=${line%%:*}
  file=${file#./}
  rest=${line#*:}
  number=${rest%%:*}
  text=${rest#*:}
  folder_of "$file"
  own=$found
  [[ -n $own ]] || continue
  if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    target=${BASH_REMATCH[1]}
    # A name beside the including file is of its own folder.
    [[ -e ${file%/*}/$target ]] && target=${file%/*}/$target
    folder_of "$target"
    if [[ -z $found ]]; then
      complain "$file:$number" "includes \"${BASH_REMATCH[1]}\", which lies in no folder of the table"
    elif [[ " $own ${may_include[$own]} " != *" $found "* ]]; then
      complain "$file:$number" "$own may not include $found (\"${BASH_REMATCH[1]}\")"
    fi
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)\> ]]; then
    [[ ${windowing[$own]} == *Qt* ]] || complain "$file:$number" "$own may not include Qt (<${BASH_REMATCH[1]}>)"
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([Ww]indows\.h)\> ]]; then
    [[ ${windowing[$own]} == *windows.h* ]] || complain "$file:$number" "$own may not include <windows.h>"
  fi
done < <(find . "${outside[@]}" "${sources[@]}" -exec grep -Hn '^[[:space:]]*#[[:space:]]*include' {} +)

(( status == 0 )) && echo "every include follows the dependency table"
exit $status
