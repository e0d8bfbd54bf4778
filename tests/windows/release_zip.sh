#!/usr/bin/env bash
# The release zip as `make windows-package` makes it (CPack of the build, here
# into a folder of the test's own): one top folder tolvane3-<version>-win64/
# holding both programs, stripped, the read-me and the licence, and nothing
# else; the texts end every line with CR LF, and the read-me tells what each
# error number of the program means.
# Usage: release_zip.sh <Windows build folder> <version, three numbers> <platform/file_errors.h> <objdump>
set -uo pipefail
export LC_ALL=C
build=$(realpath "$1")
version=$2
error_numbers_header=$3
objdump=$4
top=tolvane3-$version-win64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >cpack.log 2>&1) \
  || fail "cpack failed: $(cat "$work/cpack.log")"
zip=$work/out/$top.zip
[[ -f $zip ]] || fail "no $top.zip; made: $(ls "$work/out")"

expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/tolvane3-batch.exe" "$top/tolvane3.exe")
actual=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
[[ $actual == "$expected" ]] || fail "the zip holds:"$'\n'"$actual"
echo "PASS: the zip holds $top/ with both programs, README.txt and LICENSE.txt"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the zip cannot be unpacked"
for program in tolvane3.exe tolvane3-batch.exe; do
  "$objdump" -h "$work/unpacked/$top/$program" | grep -q '\.debug_' && fail "$program carries debugging information"
done
for text in README.txt LICENSE.txt; do
  file=$work/unpacked/$top/$text
  [[ -s $file ]] || fail "$text is empty"
  # Every LF behind a CR, every CR before an LF, and the last line ended.
  [[ $(grep -c $'[^\r]$\|^$' "$file") == 0 ]] || fail "$text has lines ending in a bare LF"
  [[ $(tr -cd '\r' <"$file" | wc -c) == $(tr -cd '\n' <"$file" | wc -c) ]] || fail "$text has a stray CR"
  [[ $(tail -c 2 "$file" | od -An -tx1) == " 0d 0a" ]] || fail "$text does not end with CR LF"
done
echo "PASS: README.txt and LICENSE.txt end every line with CR LF"

readme=$work/unpacked/$top/README.txt
for number in $(sed -n 's/^inline constexpr int error_[a-z_]* = \([0-9]*\);.*/\1/p' "$error_numbers_header"); do
  grep -q "^  $number  *[a-z]" "$readme" || fail "README.txt tells nothing about error $number"
done
grep -q 'tolvane3-batch --report' "$readme" || fail "README.txt shows no batch command"
grep -q '9995' "$readme" || fail "README.txt has no Koc note"
echo "PASS: README.txt explains every error number of the program, the batch command and the Koc limit"
