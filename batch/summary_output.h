#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/batch_run.h"
#include "batch/results_table.h"
#include "batch/table_columns.h"
#include "platform/files.h"
#include "summary/summary_rows.h"

namespace tolvane {

// What the page takes of a row, from what the results table was given; made
// while the row is screened, on any thread, and added in row order.
using SummaryEntry = std::variant<ScreenedChemical, RejectedRow>;
SummaryEntry summary_entry(std::uint64_t row_number, std::string_view chemical, const ScreenedRow& row);
SummaryEntry malformed_summary_entry(std::uint64_t row_number, std::string_view chemical,
                                     std::string_view fault);
void add_summary_entries(SummaryRows& summary, std::vector<SummaryEntry>& entries);

// Renders the page and puts it in place whole (written beside it, renamed
// over it when complete). Empty when done, else the line to tell.
std::string write_summary_page(const BatchOptions& options, SummaryRows& summary);

}  // namespace tolvane
