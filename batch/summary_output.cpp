/*
 * Turns screened rows into the entries of the summary page, then collects those entries and writes
 * the page. A row becomes either a screened chemical or a rejected row with its reason. Entries
 * own their text, so they can be made apart from the summary and handed over later; only then are
 * the summary rows touched, in the order of the entries.
 */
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

// Zero-padded to fixed widths, so hour 9 and minute 5 read "09:05"; snprintf cuts the text to the
// buffer if it would overflow.
std::string date_text(const LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

}  // namespace

SummaryEntry summary_entry(std::uint64_t row_number, std::string_view chemical, const ScreenedRow& row) {
    // A rejected row leaves here with its status text as the reason, so its result is never read.
    if (!row.accepted) {
        std::string status;
        append_status(status, row.fields, row.cell_problems);
        return RejectedRow{row_number, std::string(chemical), std::move(status)};
    }
    return ScreenedChemical{row_number,
                            std::string(chemical),
                            row.result.concentration,
                            concentration_text(row.concentration),
                            row.fields.inputs.koc,
                            row.fields.inputs.half_life,
                            row.result.koc_out_of_range};
}

SummaryEntry malformed_summary_entry(std::uint64_t row_number, std::string_view chemical,
                                     std::string_view fault) {
    return RejectedRow{row_number, std::string(chemical), std::string(fault)};
}

// Moves the strings out but leaves the vector at its size: the entries are spent afterwards and
// must not be added again.
void add_summary_entries(SummaryRows& summary, std::vector<SummaryEntry>& entries) {
    for (SummaryEntry& entry : entries) {
        if (auto* screened = std::get_if<ScreenedChemical>(&entry)) {
            add_screened(summary, std::move(*screened));
        } else {
            add_rejected(summary, std::move(std::get<RejectedRow>(entry)));
        }
    }
}

std::string write_summary_page(const BatchOptions& options, SummaryRows& summary) {
    // The heading carries the time of writing, not the time the run began.
    const SummaryHeading heading{input_label(options), date_text(local_time_now()), TOLVANE_VERSION};
    const FileError error = write_whole_file(options.summary, summary_page(heading, summary));
    if (!error) return {};
    return "cannot write summary " + options.summary + ": " + describe_system_error(error.system_code);
}

}  // namespace tolvane
