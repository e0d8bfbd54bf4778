#pragma once

#include <string>

#include "summary/summary_rows.h"

namespace tolvane {

// The page's heading, as texts the caller has made.
struct SummaryHeading {
    std::string input_name;  // UTF-8
    std::string date;        // "2026-12-17 14:30"
    std::string model_version;
};

// The whole summary page: one self-contained HTML document (no script, no
// external reference; styles inline, print styles included) written so that
// an XML parser reads it too. It ranks the screened chemicals (the rows are
// sorted in place), draws the top of the ranking on a log axis, counts all of
// them by decade when there are more than the chart shows, and lists the
// ranking and the rejected rows as tables.
std::string summary_page(const SummaryHeading& heading, SummaryRows& rows);

}  // namespace tolvane
