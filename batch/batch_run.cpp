#include "batch/batch_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <span>

#include "app/press.h"
#include "batch/block_output.h"
#include "batch/number_cell.h"
#include "batch/output_files.h"
#include "batch/progress.h"
#include "batch/results_table.h"
#include "batch/summary_output.h"
#include "batch/table_columns.h"
#include "batch/table_reader.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "platform/stop_signals.h"
#include "platform/streams.h"
#include "platform/write_signals.h"
#include "report/file_failure.h"
#include "report/text_record_file.h"
#include "input/field_text.h"
#include "model/screening.h"

namespace tolvane {

namespace {

constexpr std::string_view program_name = "tolvane3-batch";
constexpr std::string_view standard_stream = "-";
constexpr std::size_t report_block_size = 64 * 1024;
constexpr std::uint64_t rows_between_progress_checks = 256;

struct BatchRun {
    const BatchOptions* options = nullptr;
    TableReader reader;
    TableColumns columns;
    bool header_seen = false;
    std::string failure;  // the one line for standard error, when the run ends in error

    bool has_report = false;
    TextRecordFile report;
    bool banner_written = false;
    FileHandle results_handle = no_file_handle;
    bool results_owned = false;   // opened by us, so closed by us (not standard output)
    bool results_opened = false;  // both outputs open: a stop tells which rows they hold
    BlockOutput results;
    Progress progress;

    std::uint64_t rows = 0;
    std::uint64_t screened = 0;
    std::uint64_t rejected = 0;
    std::uint64_t blank_rows = 0;  // blanks and delimiters only: skipped (empty lines the reader counts)

    bool has_summary = false;
    SummaryRows summary;

    // The rows whose results lines, and run blocks when accepted, are both
    // written out: the two outputs always agree up to here.
    std::uint64_t rows_in_outputs = 0;
    int stop_signal = 0;          // the signal that stopped the run at a row boundary
    bool output_refused = false;  // an output refused a write: nothing more is written to either
};

// Rows that were empty or held only blanks and delimiters.
std::uint64_t skipped_rows(const BatchRun& run) { return run.blank_rows + run.reader.empty_lines; }

void tell(std::string_view line) {
    std::string text(program_name);
    text += ": ";
    text += line;
    text += '\n';
    write_to_standard_error(text);
}

// A refused report, in the words of the dialog's stop box: "report severe
// (47): write to READONLY file, unit 10, file /x/report.txt".
std::string report_failure_line(const FileFailure& failure) {
    return "report severe (" + std::to_string(failure.error_number) + "): " + file_error_message(failure);
}

bool ends_with_tsv(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 's' && (tail[3] | 0x20) == 'v';
}

std::string input_label(const BatchOptions& options) {
    return options.input == standard_stream ? "standard input" : options.input;
}

std::string results_label(const BatchOptions& options) {
    return options.results == standard_stream ? "standard output" : options.results;
}

bool all_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// A cell as the dialog would hold it: Windows-1252, cut to 256 characters.
FieldText field_of_cell(std::string_view cell) {
    return all_ascii(cell) ? field_text_from(cell) : field_text_from(utf8_to_cp1252(cell));
}

// The chemical's name as the report takes it: control characters other than
// tab become blanks, so that no line of the report breaks or hides text.
FieldText chemical_field(std::string_view cell) {
    const auto is_control = [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F';
    };
    if (std::ranges::none_of(cell, is_control)) return field_of_cell(cell);
    std::string name(cell);
    std::ranges::replace_if(name, is_control, ' ');
    return field_of_cell(name);
}

bool all_blank(std::span<const std::string> cells) {
    return std::ranges::all_of(
        cells, [](const std::string& cell) { return cell.find_first_not_of(" \t") == std::string::npos; });
}

// The first refusal of the report ends the run; later ones are not told.
void note_report_failure(BatchRun& run, const FileFailure& failure) {
    run.output_refused = true;
    if (run.failure.empty()) run.failure = report_failure_line(failure);
}

void note_results_failure(BatchRun& run, const FileError& error) {
    run.output_refused = true;
    if (run.failure.empty()) {
        run.failure = "cannot write results " + results_label(*run.options) + ": " +
                      describe_system_error(error.system_code);
    }
}

// Writes out both outputs at a row boundary, the report first: every row
// whose results line is written has its run block written too. A refused
// report drops the results held with it; refused results take back the
// report's blocks of this write. Either way both end where they ended
// before, on the same row.
bool write_out_outputs(BatchRun& run) {
    if (run.output_refused) return false;
    const GroupStart report_before = run.report.mark();
    if (run.has_report) {
        if (const FileOutcome refused = run.report.write_out()) {
            run.results.buffer.clear();
            note_report_failure(run, *refused);
            return false;
        }
    }
    if (const FileError error = flush_output(run.results)) {
        if (run.has_report) run.report.cut_back_to(report_before);
        note_results_failure(run, error);
        return false;
    }
    run.rows_in_outputs = run.rows;
    return true;
}

bool block_gathered(const BatchRun& run) {
    return run.results.buffer.size() >= run.results.block_size ||
           (run.has_report && run.report.held_size() >= report_block_size);
}

bool open_outputs(BatchRun& run) {
    const BatchOptions& options = *run.options;
    if (!options.report.empty()) {
        FileOutcome refused = run.report.open_append_named(report_unit, options.report);
        if (!refused) refused = run.report.hold_records_in_blocks(report_block_size);
        if (refused) {
            note_report_failure(run, *refused);
            return false;
        }
        run.has_report = true;
    }
    if (options.results == standard_stream) {
        run.results_handle = standard_handle(StandardStream::output);
    } else {
        const OpenedFile opened = open_replacing(options.results);
        if (opened.error) {
            run.failure = "cannot write results " + options.results + ": " +
                          describe_system_error(opened.error.system_code);
            return false;
        }
        run.results_handle = opened.handle;
        run.results_owned = true;
    }
    run.results = block_output(run.results_handle);
    run.results_opened = true;
    return true;
}

bool take_header(BatchRun& run, const TableRow& row) {
    run.header_seen = true;
    if (!row.fault.empty()) {
        run.failure = input_label(*run.options) + ": header row: " + std::string(row.fault);
        return false;
    }
    const std::string problem = find_columns(row.cells, run.options->columns, run.columns);
    if (!problem.empty()) {
        run.failure = input_label(*run.options) + ": " + problem;
        return false;
    }
    if (!open_outputs(run)) return false;
    append_results_header(run.results.buffer, row.cells, run.columns, run.options->threshold);
    // The heading line goes out at once, so that results cut back to no rows
    // still say what their columns are.
    return write_out_outputs(run);
}

ScreenedRow screen_cells(BatchRun& run, std::span<const std::string> cells) {
    ScreenedRow screened;
    std::array<FieldText, numeric_field_count> texts;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        const std::string_view cell = field_cell(run.columns, cells, numeric_columns[i]);
        if (run.options->dialog_reading) {
            texts[i] = field_of_cell(cell);
            continue;
        }
        // Only a plain number reaches the reader; any other cell leaves the
        // field blank, which the reader refuses, and says why.
        NumberCell number = read_number_cell(cell, run.options->decimal_mark);
        if (number.number) {
            texts[i] = field_text_from(number.number->reader_text);
        } else {
            screened.cell_problems[i] = std::move(number.problem);
        }
    }
    // Every row starts from fresh inputs: nothing carries over from another row.
    const Press press = screen_press(texts, ScreeningInputs{});
    screened.fields = press.fields;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        if (!screened.cell_problems[i].empty()) screened.fields.statuses[i] = FieldStatus::refused;
    }
    screened.accepted = press.result.has_value();
    if (screened.accepted) {
        screened.result = *press.result;
        if (run.has_report) {
            // The report name never changes during a run: the first accepted
            // row is the first press under a new name.
            const FileOutcome refused =
                append_press(run.report, !run.banner_written, local_time_now(),
                             chemical_field(field_cell(run.columns, cells, Column::chemical)),
                             press.fields.inputs, *press.result);
            run.banner_written = true;
            if (refused) note_report_failure(run, *refused);
        }
    }
    return screened;
}

bool take_row(void* context, const TableRow& row) {
    BatchRun& run = *static_cast<BatchRun*>(context);
    // A request to stop is honoured between rows; a row that the request cut
    // short is not taken.
    if ((run.stop_signal = stop_signal_received()) != 0) return false;
    if (!run.header_seen) return take_header(run, row);
    if (row.fault.empty() && all_blank(row.cells)) {
        ++run.blank_rows;
        return true;
    }
    ++run.rows;
    std::string& out = run.results.buffer;
    const std::optional<double> threshold = run.options->threshold;
    if (!row.fault.empty()) {
        append_malformed_row(out, run.rows, row.cells, run.columns, row.fault, threshold);
        if (run.has_summary) {
            add_summary_malformed_row(run.summary, run.rows, row.cells, run.columns, row.fault);
        }
        ++run.rejected;
    } else if (row.cells.size() > run.columns.count) {
        const std::string fault = std::to_string(row.cells.size()) + " cells where the header has " +
                                  std::to_string(run.columns.count);
        append_malformed_row(out, run.rows, row.cells, run.columns, fault, threshold);
        if (run.has_summary) add_summary_malformed_row(run.summary, run.rows, row.cells, run.columns, fault);
        ++run.rejected;
    } else {
        const ScreenedRow screened = screen_cells(run, row.cells);
        // A refused report ends the run: the results keep the lines before
        // this row, whose block was refused.
        if (!run.failure.empty()) return false;
        append_results_row(out, run.rows, row.cells, run.columns, screened, threshold);
        if (run.has_summary) add_summary_row(run.summary, run.rows, row.cells, run.columns, screened);
        ++(screened.accepted ? run.screened : run.rejected);
    }
    if (block_gathered(run) && !write_out_outputs(run)) return false;
    if (run.rows % rows_between_progress_checks == 0) {
        tick_progress(run.progress, run.rows, run.reader.bytes_read);
    }
    return true;
}

FileHandle open_input(const BatchOptions& options, std::string& failure) {
    if (options.input == standard_stream) return standard_handle(StandardStream::input);
    const OpenedFile opened = open_for_reading(options.input);
    if (opened.error) {
        failure = "cannot read " + options.input + ": " + describe_system_error(opened.error.system_code);
    }
    return opened.handle;
}

// Writes out what is held and closes the outputs; the first refusal becomes
// the failure (a refused report after a refused results file is not told).
void finish_outputs(BatchRun& run) {
    if (run.results_handle != no_file_handle) {
        // Also after an error of the input: the rows taken before it are
        // whole, and both outputs get them.
        write_out_outputs(run);
        if (run.results_owned) close_handle(run.results_handle);
        run.results_handle = no_file_handle;
    }
    if (run.has_report) {
        if (const FileOutcome refused = run.report.close()) note_report_failure(run, *refused);
        run.has_report = false;
    }
}

// Which rows a run that ended early left in its outputs.
std::string rows_in_outputs_text(const BatchRun& run) {
    if (run.rows_in_outputs == 0) return "report and results hold no rows";
    return "report and results hold rows 1-" + std::to_string(run.rows_in_outputs);
}

// The one line of a run that ended early; once the outputs are open it also
// tells which rows they hold.
std::string stop_line(const BatchRun& run) {
    std::string line = run.stop_signal != 0 && run.failure.empty()
                           ? "interrupted by " + stop_signal_name(run.stop_signal) + " after row " +
                                 std::to_string(run.rows_in_outputs)
                           : run.failure;
    if (run.results_opened) line += (run.failure.empty() ? ": " : "; ") + rows_in_outputs_text(run);
    return line;
}

// Progress is drawn on standard error; not when the results go to a
// terminal too, where it would break into their lines.
bool progress_shown(const BatchOptions& options) {
    if (options.quiet || !is_terminal(standard_handle(StandardStream::error))) return false;
    return !(options.results == standard_stream && is_terminal(standard_handle(StandardStream::output)));
}

}  // namespace

int run_batch(const BatchOptions& options) {
    // No handle of ours may land on a closed standard stream, and neither a
    // file-size limit nor a reader that leaves may end the run mid-line.
    make_standard_streams_valid();
    keep_write_refusals_as_values();
    catch_stop_signals();

    BatchRun run;
    run.options = &options;
    run.has_summary = !options.summary.empty();
    run.summary = summary_rows(options.threshold);
    const FileHandle input = open_input(options, run.failure);
    if (run.failure.empty()) run.failure = same_file_clash(options, input);
    if (!run.failure.empty()) {
        if (options.input != standard_stream) close_handle(input);
        tell(run.failure);
        return exit_usage_or_file_error;
    }
    TableFormat format = options.format;
    if (!format.delimiter && (options.tsv || ends_with_tsv(options.input))) format.delimiter = Delimiter::tab;
    run.reader = table_reader(input, format);
    run.progress = start_progress(progress_shown(options), regular_file_size(input));

    const FileError read_error = read_table(run.reader, take_row, &run);
    if (run.stop_signal == 0) run.stop_signal = stop_signal_received();
    if (read_error && run.failure.empty() && run.stop_signal == 0) {
        run.failure =
            "cannot read " + input_label(options) + ": " + describe_system_error(read_error.system_code);
    }
    if (!run.header_seen && run.failure.empty() && run.stop_signal == 0) {
        run.failure = input_label(options) + ": no header row";
    }
    clear_progress(run.progress);
    finish_outputs(run);
    if (options.input != standard_stream) close_handle(input);
    // The page is written only after a run that went through: a failed or
    // interrupted run leaves no page, and an earlier page of that name as it was.
    if (run.failure.empty() && run.stop_signal == 0 && run.has_summary) {
        run.summary.skipped = skipped_rows(run);
        run.failure = write_summary_page(options, run.summary);
    }

    if (!run.failure.empty() || run.stop_signal != 0) {
        tell(stop_line(run));
        return run.failure.empty() ? 128 + run.stop_signal : exit_usage_or_file_error;
    }
    if (!options.quiet) {
        write_to_standard_error(summary_line(run.rows, run.screened, run.rejected,
                                             seconds_since_start(run.progress), skipped_rows(run)));
    }
    return run.rejected == 0 ? exit_all_screened : exit_some_rejected;
}

}  // namespace tolvane
