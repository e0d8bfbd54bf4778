#pragma once

#include <string_view>

namespace tolvane {

// The page's whole style sheet, screen and print: the page carries it
// inline, so it needs nothing from outside to look right.
inline constexpr std::string_view summary_page_style = R"css(
:root { --below: #2f6f9f; --above: #c0392b; --ink: #1b1f24; --muted: #5b6570; --rule: #d5dae0; }
body { font-family: "DejaVu Sans", system-ui, sans-serif; color: var(--ink); margin: 24px auto;
       max-width: 1000px; padding: 0 16px; line-height: 1.4; }
h1 { font-size: 1.5em; margin: 0 0 4px; }
h2 { font-size: 1.15em; margin: 28px 0 8px; border-bottom: 1px solid var(--rule); padding-bottom: 4px; }
p.meta { color: var(--muted); margin: 0 0 12px; }
ul.counts { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 8px; margin: 8px 0; }
ul.counts li { border: 1px solid var(--rule); border-radius: 4px; padding: 4px 10px; }
ul.counts li.above { border-color: var(--above); color: var(--above); font-weight: bold; }
ul.counts strong { font-size: 1.2em; }
.legend { color: var(--muted); font-size: 0.9em; }
.swatch { display: inline-block; width: 12px; height: 12px; vertical-align: -1px; margin: 0 4px 0 10px; }
.swatch.below { background: var(--below); }
.swatch.above { background: var(--above); }
svg { display: block; max-width: 100%; height: auto; font-size: 12px; }
svg text { fill: var(--ink); }
svg .grid { stroke: var(--rule); stroke-width: 1; }
svg .decade, svg .unit { text-anchor: middle; fill: var(--muted); }
svg .unit { text-anchor: end; }
svg .name { text-anchor: end; }
svg .bar.below rect, svg .decade-count.below rect { fill: var(--below); }
svg .bar.above rect, svg .decade-count.above rect { fill: var(--above); }
svg .bar.koc-limit rect { stroke: var(--ink); stroke-width: 1.5; stroke-dasharray: 3 2; }
svg .threshold-line { stroke: var(--ink); stroke-width: 2; stroke-dasharray: 6 3; }
svg .threshold-label { text-anchor: middle; font-weight: bold; }
svg .count, svg .decade-range { text-anchor: middle; }
svg .baseline { stroke: var(--muted); }
table { border-collapse: collapse; width: 100%; font-size: 0.92em; }
caption { text-align: left; color: var(--muted); padding-bottom: 4px; }
th, td { border-bottom: 1px solid var(--rule); padding: 3px 8px; text-align: left; vertical-align: top; }
thead th { background: #eef1f4; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tbody th { font-weight: normal; overflow-wrap: anywhere; }
tr.above td.flag-above { color: var(--above); font-weight: bold; }
@media print {
  body { margin: 0; max-width: none; font-size: 10pt; }
  h2 { break-after: avoid; }
  svg { break-inside: avoid; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  .swatch, svg rect { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)css";

}  // namespace tolvane
