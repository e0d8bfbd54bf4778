#!/usr/bin/env bash
# The summary page in a real browser: headless Chromium loads the page of the
# example table and of a 10,000-row table from their files, takes a
# screenshot of each (kept in the artifacts folder) and dumps the rendered
# DOM, in which the bars and the table rows must be; the example's page is
# printed to PDF too (the 10,000-row page prints to a few hundred pages,
# which takes minutes on a busy machine). Every browser run is bounded in time.
# Usage: summary_page_in_browser.sh <tolvane3-batch> <source root> <artifacts folder>
set -euo pipefail
program=$1 source_root=$2 artifacts=$3
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/tolvane-browser-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# One bounded headless run: its standard output in $work/browser.out, its
# messages in $work/browser.log.
browser() {  # browser <page> <options...>
  local page=$1
  shift
  timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
    --no-first-run --hide-scrollbars "$@" "file://$page" >"$work/browser.out" 2>"$work/browser.log" ||
    { cat "$work/browser.log"; fail "chromium $* $page"; }
}

# The number of bars and of ranked and rejected rows in a DOM dump.
count_in_dom() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from html.parser import HTMLParser

class Counter(HTMLParser):
    def __init__(self):
        super().__init__()
        self.bars = self.decades = 0
        self.table = None
        self.rows = {"ranking-table": 0, "rejected-table": 0}
        self.in_body = False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        kind = (a.get("class") or "").split()
        if tag == "g" and "bar" in kind:
            self.bars += 1
        if tag == "g" and "decade-count" in kind:
            self.decades += 1
        if tag == "table":
            self.table = a.get("id")
        if tag == "tbody":
            self.in_body = True
        if tag == "tr" and self.in_body and self.table in self.rows:
            self.rows[self.table] += 1
    def handle_endtag(self, tag):
        if tag == "tbody":
            self.in_body = False

counter = Counter()
counter.feed(open(sys.argv[1], encoding="utf-8").read())
print(counter.bars, counter.decades, counter.rows["ranking-table"], counter.rows["rejected-table"])
PY
}

check_page() {  # check_page <name> <table> <threshold> <expected: bars decades ranked rejected> <print: yes/no>
  local name=$1 table=$2 threshold=$3 expected=$4 print=$5
  local page="$work/$name.html"
  "$program" --quiet --results "$work/$name-results.csv" --summary "$page" --threshold "$threshold" "$table" ||
    [[ $? == 1 ]] || fail "tolvane3-batch on $table"

  browser "$page" --window-size=1000,1100 --screenshot="$artifacts/summary-$name.png"
  [[ $(head -c 8 "$artifacts/summary-$name.png" | od -An -c | tr -d ' ') == '211PNG\r\n032\n' ]] ||
    fail "no PNG screenshot of $name"

  if [[ $print == yes ]]; then
    browser "$page" --no-pdf-header-footer --print-to-pdf="$work/$name.pdf"
    [[ $(head -c 5 "$work/$name.pdf") == %PDF- ]] || fail "no PDF of $name"
    cp "$work/$name.pdf" "$artifacts/summary-$name.pdf"
  fi

  local started elapsed
  started=$(date +%s%N)
  browser "$page" --dump-dom
  elapsed=$((($(date +%s%N) - started) / 1000000))
  cp "$work/browser.out" "$work/$name.dom"
  local found
  found=$(count_in_dom "$work/$name.dom")
  [[ $found == "$expected" ]] || fail "$name: bars, decade columns, ranked and rejected rows in the DOM: $found, not $expected"
  echo "$name: started, loaded, laid out and dumped in $elapsed ms (bars, decades, ranked, rejected: $found)"
}

check_page example "$source_root/examples/chemicals.csv" 0.1 "5 0 5 1" yes

{
  echo "chemical,rate,applications,koc,half_life"
  for ((i = 0; i < 10000; i++)); do
    echo "chemical $i,$((1 + i % 7))e$((i % 8 - 4)),2,$((50 + (i % 13) * 1000)),45.5"
  done
} >"$work/large-table.csv"
check_page large "$work/large-table.csv" 1 "50 11 10000 0" no
echo "screenshots and PDFs in $artifacts"
