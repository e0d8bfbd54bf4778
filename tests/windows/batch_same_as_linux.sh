#!/usr/bin/env bash
# tolvane3-batch.exe under Wine against the Linux tolvane3-batch on the same
# inputs: the example table and a generated one (accepted and rejected rows,
# Koc on both sides of 9995, half-lives on both sides of 6 and 1500, names
# with accents, quotes and commas, free-form numbers) give the same report
# (its time lines aside: both read the wall clock), the same results table
# to a file and to standard output, under the same names (accented ones
# too), and the same exit status; so do a usage
# error, a missing table and a report in a missing folder.
# Usage: batch_same_as_linux.sh <wine_session.sh> <prefix> <tolvane3-batch.exe> <Linux tolvane3-batch> <examples/chemicals.csv>
set -uo pipefail
session=$(realpath "$1")
prefix=$2
windows_batch=$(realpath "$3")
linux_batch=$4
example=$(realpath "$5")
[[ -x $linux_batch ]] || { echo "FAIL: no Linux batch program at $linux_batch (build the native build's tolvane3-batch)"; exit 1; }
linux_batch=$(realpath "$linux_batch")
source "$(dirname "$0")/worked_example.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The generated table, read as the dialog reads its fields (free-form values
# and all): every combination of a few values of each column
# (all accepted), then with rows that the reader rejects.
{
  echo 'chemical,rate,applications,koc,half_life,note'
  n=0
  for rate in 0.001 1 2.5 1.5D-2 '2*7.5' 1000000; do
    for applications in 1 1.5 4 12; do
      for koc in -4.5 0 100 9995 9996 1E6; do
        for half_life in 0.5 5.999 6 45.5 1500 1500.5 1E5; do
          n=$((n + 1))
          echo "\"compound $n, Métolachlore \"\"S\"\"\",$rate,$applications,$koc,$half_life,row $n"
        done
      done
    done
  done
} >"$work/generated.csv"
{
  cat "$work/generated.csv"
  echo 'no numbers,x,y,z,w,'
  echo 'zero half-life,1,1,100,0,'
  echo 'negative half-life,1,1,100,-3,'
  echo 'T first,T,1,100,30,'
  echo ',1,2,3,4,an empty name'
} >"$work/generated-with-rejections.csv"

# Runs one program in its own folder on a copy of the table; the folder's
# files and the exit status, standard output and standard error are kept.
run_in() {
  local folder=$1 table=$2
  shift 2
  mkdir -p "$work/$folder"
  cp "$table" "$work/$folder/table.csv"
  (
    cd "$work/$folder" || exit 1
    "$@" >stdout.bin 2>stderr.txt
    echo $? >status.txt
  )
}
linux() { run_in "linux-$1" "$2" "$linux_batch" "${@:3}"; }
windows() { run_in "windows-$1" "$2" "$session" "$prefix" run "$windows_batch" "${@:3}"; }
without_time_lines() { grep -av '^ time is ' "$1"; }

compare_case() {
  local name=$1 table=$2
  shift 2
  linux "$name" "$table" "$@"
  windows "$name" "$table" "$@"
  local l=$work/linux-$name w=$work/windows-$name
  [[ $(cat "$w/status.txt") == $(cat "$l/status.txt") ]] \
    || fail "$name: exit status $(cat "$w/status.txt") on Windows, $(cat "$l/status.txt") on Linux: $(cat "$w/stderr.txt")"
  cmp -s "$w/stdout.bin" "$l/stdout.bin" || fail "$name: standard output differs"
  # The same files under the same names, with the same bytes (a report's
  # time lines aside).
  [[ $(ls "$w") == $(ls "$l") ]] || fail "$name: files on Windows: $(ls "$w"); on Linux: $(ls "$l")"
  local file
  for file in "$l"/*; do
    file=${file##*/}
    case $file in stdout.bin | stderr.txt | status.txt | table.csv) continue ;; esac
    cmp -s <(without_time_lines "$w/$file") <(without_time_lines "$l/$file") || fail "$name: $file differs"
    [[ $(grep -ac '^ time is ' "$w/$file") == $(grep -ac '^ time is ' "$l/$file") ]] \
      || fail "$name: $file has different numbers of time lines"
    if grep -aq '^ time is ' "$l/$file"; then
      grep -aq "$worked_example_time_line" "$w/$file" || fail "$name: no time line of the expected form in $file"
    fi
  done
  echo "PASS: $name (exit status $(cat "$l/status.txt"))"
}

compare_case example "$example" -q --report report.txt --results results.csv table.csv
compare_case generated "$work/generated.csv" -q --dialog-reading --report report.txt --results results.csv table.csv
[[ $(cat "$work/linux-generated/status.txt") == 0 ]] || fail "the generated table was not screened whole"
[[ $(wc -l <"$work/linux-generated/results.csv") -gt 1000 ]] || fail "the generated table gave too few results"
[[ $(grep -ac '^ chemical:compound' "$work/linux-generated/report.txt") -gt 1000 ]] \
  || fail "the generated table gave too few run blocks"
compare_case generated-with-rejections "$work/generated-with-rejections.csv" -q --dialog-reading --report report.txt --results results.csv table.csv
[[ $(cat "$work/linux-generated-with-rejections/status.txt") == 1 ]] || fail "rejected rows did not give status 1"
compare_case results-on-standard-output "$example" -q table.csv
# Names in the ANSI code page on Windows, UTF-8 on Linux: the same files.
compare_case accented-names "$example" -q --report rapport-été.txt --results résultats.csv table.csv
compare_case unknown-option "$example" -q --no-such-option table.csv
compare_case missing-table "$example" -q --report report.txt missing.csv
compare_case report-in-missing-folder "$example" -q --report missing/report.txt table.csv
[[ $(cat "$work/linux-report-in-missing-folder/status.txt") == 2 ]] || fail "a report in a missing folder did not give status 2"
[[ ! -e $work/windows-report-in-missing-folder/missing ]] || fail "the Windows program created the missing folder"
