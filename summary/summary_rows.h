#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// What the summary page knows of a screened row: plain values, the texts
// already made by the caller.
struct ScreenedChemical {
    std::uint64_t row = 0;           // the data row's number in the input
    std::string chemical;            // as read, UTF-8
    float concentration = 0.0f;      // ppb
    std::string concentration_text;  // as the dialog's result field shows it
    float koc = 0.0f;                // mL/g
    float half_life = 0.0f;          // days
    bool beyond_koc_limit = false;   // the regression's fixed factor applies
};

struct RejectedRow {
    std::uint64_t row = 0;
    std::string chemical;  // empty when the record has no such cell
    std::string reason;    // the results table's status text
};

// Where a concentration falls on a log axis, for the histogram by decade.
struct DecadeCounts {
    std::map<int, std::uint64_t> by_decade;  // floor(log10(ppb)) of a positive finite value
    std::uint64_t zero_or_less = 0;          // no place on a log axis
    std::uint64_t infinite = 0;
    std::uint64_t not_a_number = 0;
};

// Everything the page is made of, gathered one row at a time. Memory stays
// bounded however long the table: only the highest `listed_limit`
// concentrations and the first `rejected_limit` rejected rows are kept, every
// row is counted.
struct SummaryRows {
    std::optional<double> threshold;  // ppb; a concentration above it is "above"
    std::size_t listed_limit = 10000;
    std::size_t rejected_limit = 1000;

    std::vector<ScreenedChemical> listed;  // a heap while gathering; see ranked_rows
    std::vector<RejectedRow> rejected_rows;
    std::uint64_t read = 0;
    std::uint64_t screened = 0;
    std::uint64_t rejected = 0;
    std::uint64_t skipped = 0;  // empty lines, no data row
    std::uint64_t above = 0;    // with a threshold only
    DecadeCounts decades;
};

SummaryRows summary_rows(std::optional<double> threshold);

void add_screened(SummaryRows& rows, ScreenedChemical chemical);
void add_rejected(SummaryRows& rows, RejectedRow rejected);

// Whether a concentration counts as above the threshold: strictly greater
// (an infinite one is; a NaN is not).
bool above_threshold(float concentration, double threshold);

// The ranking: highest concentration first (infinity before every finite
// value, zero and negative values after the positive ones, a NaN last), rows
// of equal concentration in the order of the input.
bool ranks_before(const ScreenedChemical& a, const ScreenedChemical& b);

// The listed rows in rank order (the gathering heap is sorted in place).
const std::vector<ScreenedChemical>& ranked_rows(SummaryRows& rows);

}  // namespace tolvane
