#include "batch/summary_output.h"

#include <cstdio>
#include <optional>

#include "app/concentration_text.h"
#include "app/version.h"
#include "platform/clock.h"
#include "platform/streams.h"
#include "platform/whole_file.h"
#include "summary/summary_page.h"

namespace tolvane {

namespace {

std::string date_text(const LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

}  // namespace

void add_summary_row(SummaryRows& summary, std::uint64_t row_number, std::span<const std::string> cells,
                     const TableColumns& columns, const ScreenedRow& row) {
    const std::string chemical(field_cell(columns, cells, Column::chemical));
    if (!row.accepted) {
        std::string status;
        append_status(status, row.fields, row.cell_problems);
        add_rejected(summary, {row_number, chemical, status});
        return;
    }
    add_screened(summary, {row_number, chemical, row.result.concentration,
                           concentration_text(row.result.concentration), row.fields.inputs.koc,
                           row.fields.inputs.half_life, row.result.koc_out_of_range});
}

void add_summary_malformed_row(SummaryRows& summary, std::uint64_t row_number,
                               std::span<const std::string> cells, const TableColumns& columns,
                               std::string_view fault) {
    add_rejected(summary,
                 {row_number, std::string(field_cell(columns, cells, Column::chemical)), std::string(fault)});
}

std::string write_summary_page(const BatchOptions& options, SummaryRows& summary) {
    const SummaryHeading heading{options.input == "-" ? "standard input" : options.input,
                                 date_text(local_time_now()), TOLVANE_VERSION};
    const FileError error = write_whole_file(options.summary, summary_page(heading, summary));
    if (!error) return {};
    return "cannot write summary " + options.summary + ": " + describe_system_error(error.system_code);
}

}  // namespace tolvane
