#pragma once

#include <optional>
#include <span>
#include <string>

#include "summary/log_axis.h"
#include "summary/summary_rows.h"

namespace tolvane {

// The drawing's fixed geometry, in SVG user units (CSS pixels).
inline constexpr double chart_width = 960;
inline constexpr double bar_axis_start = 310;  // names end left of it
inline constexpr double bar_axis_end = 820;    // the value texts go right of it
inline constexpr std::size_t chart_bar_limit = 50;

// The ranked chart: one horizontal bar per chemical of `top` (in rank order)
// on `axis`, decades labelled, the threshold as a vertical line with its
// value, bars above it in the second colour, rows beyond the Koc limit
// outlined and starred. `screened` is how many were screened in all.
void append_ranking_chart(std::string& out, std::span<const ScreenedChemical> top, const LogAxis& axis,
                          std::optional<double> threshold, unsigned long long screened);

// Every screened concentration counted by decade, one column each, with the
// values that have no decade (zero or less, infinite, NaN) in columns of
// their own.
void append_decade_histogram(std::string& out, const DecadeCounts& counts, std::optional<double> threshold);

// A power of ten as the axis labels show it: "0.001" to "10000", else "1E-5".
std::string decade_label(int decade);

}  // namespace tolvane
