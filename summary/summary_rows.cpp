/*
 * Folds a run's rows, one at a time, into counters and bounded lists. Each screened row lands in
 * exactly one decade bin and then competes for a place in `listed`, a heap ordered by ranks_before
 * whose front is the weakest row kept. ranked_rows turns that heap into rank order in place, and
 * the sorted list is no longer such a heap, so all rows have to be added before it is called.
 */
#include "summary/summary_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvane {

namespace {

// A NaN has no place in the order of numbers: it goes after all of them.
int nan_last_key(float value) { return std::isnan(value) ? 1 : 0; }

}  // namespace

SummaryRows summary_rows(std::optional<double> threshold) {
    SummaryRows rows;
    rows.threshold = threshold;
    return rows;
}

bool above_threshold(float concentration, double threshold) {
    return static_cast<double>(concentration) > threshold;
}

bool ranks_before(const ScreenedChemical& a, const ScreenedChemical& b) {
    if (nan_last_key(a.concentration) != nan_last_key(b.concentration)) {
        return nan_last_key(a.concentration) < nan_last_key(b.concentration);
    }
    // Two NaNs also compare unequal, so without the isnan test they would tie whatever their row
    // numbers.
    if (a.concentration != b.concentration && !std::isnan(a.concentration)) {
        return a.concentration > b.concentration;
    }
    return a.row < b.row;
}

void add_screened(SummaryRows& rows, ScreenedChemical chemical) {
    ++rows.read;
    ++rows.screened;
    const float c = chemical.concentration;
    if (rows.threshold && above_threshold(c, *rows.threshold)) ++rows.above;
    if (std::isnan(c)) {
        ++rows.decades.not_a_number;
    } else if (std::isinf(c) && c > 0) {
        ++rows.decades.infinite;
    } else if (!(c > 0)) {
        ++rows.decades.zero_or_less;
    } else {
        // floor, not the cast, picks the decade: 0.05 has a log10 of about -1.3 and goes to -2,
        // where truncation would give -1.
        ++rows.decades.by_decade[static_cast<int>(std::floor(std::log10(static_cast<double>(c))))];
    }
    // A heap whose top is the lowest-ranked row kept, so a better row can
    // take its place once the list is full.
    if (rows.listed.size() < rows.listed_limit) {
        rows.listed.push_back(std::move(chemical));
        std::push_heap(rows.listed.begin(), rows.listed.end(), ranks_before);
    } else if (!rows.listed.empty() && ranks_before(chemical, rows.listed.front())) {
        // pop_heap moves the weakest row to the back, where the newcomer overwrites it.
        std::pop_heap(rows.listed.begin(), rows.listed.end(), ranks_before);
        rows.listed.back() = std::move(chemical);
        std::push_heap(rows.listed.begin(), rows.listed.end(), ranks_before);
    }
}

void add_rejected(SummaryRows& rows, RejectedRow rejected) {
    ++rows.read;
    ++rows.rejected;
    if (rows.rejected_rows.size() < rows.rejected_limit) rows.rejected_rows.push_back(std::move(rejected));
}

const std::vector<ScreenedChemical>& ranked_rows(SummaryRows& rows) {
    if (!std::is_sorted(rows.listed.begin(), rows.listed.end(), ranks_before)) {
        std::sort(rows.listed.begin(), rows.listed.end(), ranks_before);
    }
    return rows.listed;
}

}  // namespace tolvane
