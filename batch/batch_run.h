#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/number_cell.h"
#include "batch/table_columns.h"
#include "batch/table_reader.h"

namespace tolvane {

// Rows are screened on as many threads as the machine has processors, unless
// told otherwise; more than max_jobs would only add memory.
inline constexpr std::size_t max_jobs = 64;
std::size_t default_jobs();

struct BatchOptions {
    std::string input;          // "-" reads standard input
    std::string report;         // empty: no report
    std::string results = "-";  // "-" writes standard output
    bool tsv = false;           // tab-separated input; also for a name ending in .tsv
    bool quiet = false;         // no progress, no closing summary

    TableFormat format;     // delimiter, encoding, title lines
    ColumnChoices columns;  // --column and --set
    DecimalMark decimal_mark = DecimalMark::point;
    bool dialog_reading = false;        // every cell read as a dialog field, free-form and all
    std::string summary;                // empty: no summary page; else its file (HTML)
    std::optional<double> threshold;    // ppb; adds above_threshold to the results and the page
    std::size_t jobs = default_jobs();  // threads screening rows
    // --jobs given: that many threads from the start. By default the others
    // start only once the input left is large enough to pay for them.
    bool jobs_given = false;
};

// The name that stands for a standard stream: standard input as the table,
// standard output as the results.
inline constexpr std::string_view standard_stream = "-";

// How messages name the table and the results: the name given, or "standard
// input" / "standard output" for "-".
std::string input_label(const BatchOptions& options);
std::string results_label(const BatchOptions& options);

inline constexpr int exit_all_screened = 0;
inline constexpr int exit_some_rejected = 1;
inline constexpr int exit_usage_or_file_error = 2;

// Screens every row of the input, each from fresh inputs, appending the
// accepted ones to the report as pressing "run" for them one after another
// would, and one results line per row. Returns the exit status; a usage or
// file error is told in one line on standard error. A refused report file
// ends the process with exit_usage_or_file_error, after keeping every whole
// line written before it.
int run_batch(const BatchOptions& options);

}  // namespace tolvane
