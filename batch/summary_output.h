#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/results_table.h"
#include "batch/table_columns.h"
#include "platform/files.h"
#include "summary/summary_rows.h"

namespace tolvane {

// One row for the page, from what the results table was given.
void add_summary_row(SummaryRows& summary, std::uint64_t row_number, std::span<const std::string> cells,
                     const TableColumns& columns, const ScreenedRow& row);
void add_summary_malformed_row(SummaryRows& summary, std::uint64_t row_number,
                               std::span<const std::string> cells, const TableColumns& columns,
                               std::string_view fault);

// Renders the page and puts it in place whole (written beside it, renamed
// over it when complete). Empty when done, else the line to tell.
std::string write_summary_page(const BatchOptions& options, SummaryRows& summary);

}  // namespace tolvane
