#include "batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

#include "batch/block_output.h"
#include "batch/chunk_pipeline.h"
#include "batch/output_files.h"
#include "batch/progress.h"
#include "batch/results_table.h"
#include "batch/row_chunk.h"
#include "batch/summary_output.h"
#include "batch/table_columns.h"
#include "batch/table_reader.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "platform/stop_signals.h"
#include "platform/streams.h"
#include "platform/write_signals.h"
#include "report/file_failure.h"
#include "report/run_block.h"
#include "report/text_record_file.h"

namespace tolvane {

namespace {

constexpr std::string_view program_name = "tolvane3-batch";
constexpr std::size_t report_block_size = 64 * 1024;
// A chunk of rows is read, screened and written out at once by one thread:
// large enough that taking turns costs nothing beside it, small enough that
// the two chunks of each thread stay in its cache and their buffers, touched
// first, cost little in a short run. It is filled a block of the input at a
// time (a block holds some 360 rows of 45 bytes) until it holds this many
// rows or this much text.
constexpr std::size_t input_block_size = 16 * 1024;
constexpr std::size_t rows_per_chunk = 256;
constexpr std::size_t chunk_text_limit = 256 * 1024;
// A thread of its own touches some megabytes of memory for the first time
// (its chunks, its stack, its heap), which costs as much as screening a few
// thousand rows; below this much input left, one thread finishes sooner.
constexpr std::uint64_t input_that_pays_for_threads = 1024 * 1024;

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

    RowScreening screening;
    RowChunk* filling = nullptr;   // the chunk the rows read go to
    bool input_may_wait = false;   // a pipe or a terminal, read on any thread
    std::uint64_t input_size = 0;  // of a regular file; 0 for a pipe or a terminal
    FileError read_error;

    // The rows whose results lines, and run blocks when accepted, are both
    // written out: the two outputs always agree up to here.
    std::uint64_t rows_in_outputs = 0;
    GroupStart report_at_results;  // where the report stood then
    // The rows whose run blocks are written out and whose results lines are
    // written or held.
    std::uint64_t rows_in_report = 0;
    int stop_signal = 0;  // the signal that stopped the run at a row boundary
    // An output refused a write: nothing more is written to either. Set by
    // whichever thread writes, read by the one that reads the table.
    std::atomic<bool> output_refused = false;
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

bool all_blank(const RowCells& cells) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return std::ranges::all_of(cells,
                               [&](std::string_view cell) { return std::ranges::all_of(cell, blank); });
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

// Writes out the results lines held, those of the rows up to `last_row`,
// whose run blocks the report holds already. Refused, the report is taken
// back to where the results were last written out, so that both end on the
// same row.
bool write_out_results(BatchRun& run, std::uint64_t last_row) {
    if (const FileError error = flush_output(run.results)) {
        if (run.has_report) run.report.cut_back_to(run.report_at_results);
        note_results_failure(run, error);
        return false;
    }
    run.rows_in_outputs = last_row;
    if (run.has_report) run.report_at_results = run.report.mark();
    return true;
}

// The report refused what was handed to it since `report_before`: it is taken
// back, and the results lines of those rows are dropped (those held before
// `results_kept`). The lines held of the rows before them, whose blocks the
// report keeps, are written out. Always false.
bool report_refused(BatchRun& run, const GroupStart& report_before, std::size_t results_kept,
                    const FileFailure& refusal) {
    run.report.cut_back_to(report_before);
    note_report_failure(run, refusal);
    run.results.buffer.resize(results_kept);
    write_out_results(run, run.rows_in_report);
    return false;
}

// Writes out the report at a row boundary, `last_row`, and then the results
// lines once a block of them has gathered (or at once): every row whose
// results line is written has its run block written too. A refused report
// takes back what was handed to it since `report_before` and the results
// lines held after `results_kept`; refused results take the report back to
// where the results were last written out. Either way both end on the same
// row. Results are held for a block of their own rather than written with
// every piece of the report: a write of a few kilobytes costs the system
// nearly as much as one of sixty-four.
bool write_out_outputs(BatchRun& run, std::uint64_t last_row, const GroupStart& report_before,
                       std::size_t results_kept, bool results_at_once) {
    if (run.output_refused) return false;
    if (run.has_report) {
        if (const FileOutcome refused = run.report.write_out())
            return report_refused(run, report_before, results_kept, *refused);
    }
    run.rows_in_report = last_row;
    if (!results_at_once && run.results.buffer.size() < run.results.block_size) return true;
    return write_out_results(run, last_row);
}

// Writes out everything held, at the boundary of the last row handed over.
bool write_out_outputs(BatchRun& run) {
    return write_out_outputs(run, run.rows_in_report, run.report.mark(), run.results.buffer.size(), true);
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

void screen_chunk_of(const void* screening, const RowChunk& chunk, ScreenedChunk& screened) {
    screen_chunk(*static_cast<const RowScreening*>(screening), chunk, screened);
}

void write_chunk(BatchRun& run, ScreenedChunk& screened);

void write_chunk_of(void* run, ScreenedChunk& screened) {
    write_chunk(*static_cast<BatchRun*>(run), screened);
}

bool take_header(BatchRun& run, const TableRow& row) {
    run.header_seen = true;
    if (!row.fault.empty()) {
        run.failure = input_label(*run.options) + ": header row: " + std::string(row.fault);
        return false;
    }
    const std::vector<std::string> header(row.cells.begin(), row.cells.end());
    const std::string problem = find_columns(header, run.options->columns, run.columns);
    if (!problem.empty()) {
        run.failure = input_label(*run.options) + ": " + problem;
        return false;
    }
    if (!open_outputs(run)) return false;
    append_results_header(run.results.buffer, header, run.columns, run.options->threshold);
    // The heading line goes out at once, so that results cut back to no rows
    // still say what their columns are.
    if (!write_out_outputs(run)) return false;
    run.screening = RowScreening{&run.columns,   run.options->decimal_mark, run.options->dialog_reading,
                                 run.has_report, run.has_summary,           run.options->threshold};
    return true;
}

enum class PieceOutcome {
    written,
    refused,    // the run ends
    too_large,  // the report refused the piece and took it back: try its rows in smaller pieces
};

// Writes out a piece of a screened chunk, whole rows: their run blocks
// (after the banner, before the first of the run), straight from the chunk
// when they fill a block, then their results lines. A report that refuses
// the piece is taken back to where the piece began; when `smaller_may_follow`
// and the report is a file that can be cut back, that is all (too_large),
// otherwise the refusal ends the run.
PieceOutcome write_piece(BatchRun& run, std::string_view report_blocks, std::string_view results_lines,
                         std::uint64_t last_row, bool smaller_may_follow) {
    if (run.output_refused) return PieceOutcome::refused;
    const GroupStart report_before = run.report.mark();
    const std::size_t results_kept = run.results.buffer.size();
    if (run.has_report && !report_blocks.empty()) {
        FileOutcome refused;
        if (!run.banner_written) refused = run.report.write_records(banner_records());
        if (!refused) refused = run.report.write_records(report_blocks);
        // Only a file that can be cut back is tried again: a pipe or a device
        // keeps what it was given of the refused piece.
        if (refused && smaller_may_follow && report_before.written >= 0) {
            run.report.cut_back_to(report_before);
            return PieceOutcome::too_large;
        }
        if (refused) {
            report_refused(run, report_before, results_kept, *refused);
            return PieceOutcome::refused;
        }
        run.banner_written = true;
    }
    run.results.buffer += results_lines;
    return write_out_outputs(run, last_row, report_before, results_kept, false) ? PieceOutcome::written
                                                                                : PieceOutcome::refused;
}

// Writes out rows [first, end) of a screened chunk in pieces of whole rows,
// each closed once it holds `piece_size` bytes of run blocks or a block of
// results lines. A piece larger than a block that the report refuses is
// written again in pieces of a block each, so that a file system that fills
// up, or a size limit, keeps as many whole rows as it can hold.
bool write_rows(BatchRun& run, const ScreenedChunk& screened, std::size_t first, std::size_t end,
                std::size_t piece_size) {
    const std::string_view report = screened.report;
    const std::string_view results = screened.results;
    std::size_t piece_first = first;
    for (std::size_t i = first; i < end; ++i) {
        // Where the piece starts: where the row before it ends.
        const ScreenedRowEnd start = piece_first == 0 ? ScreenedRowEnd{} : screened.row_ends[piece_first - 1];
        const std::size_t report_from = start.report_end;
        const std::size_t results_from = start.results_end;
        const ScreenedRowEnd& row = screened.row_ends[i];
        const bool piece_gathered = row.report_end - report_from >= piece_size ||
                                    row.results_end - results_from >= run.results.block_size;
        if (!piece_gathered && i + 1 < end) continue;
        const PieceOutcome outcome =
            write_piece(run, report.substr(report_from, row.report_end - report_from),
                        results.substr(results_from, row.results_end - results_from), row.number,
                        piece_size > report_block_size);
        if (outcome == PieceOutcome::refused) return false;
        if (outcome == PieceOutcome::too_large &&
            !write_rows(run, screened, piece_first, i + 1, report_block_size))
            return false;
        piece_first = i + 1;
    }
    return true;
}

// Hands a screened chunk to the outputs. The report is given the whole chunk
// in one piece, as a large write costs the system less per byte than pieces
// of a block each; those it is given only when it refuses the chunk. The
// pipeline calls it for one chunk at a time, in order, on whichever thread
// screened the chunk.
void write_chunk(BatchRun& run, ScreenedChunk& screened) {
    constexpr std::size_t whole_chunk = SIZE_MAX;
    if (run.output_refused || !write_rows(run, screened, 0, screened.row_ends.size(), whole_chunk)) return;
    run.screened += screened.screened;
    run.rejected += screened.rejected;
    if (run.has_summary) add_summary_entries(run.summary, screened.summary);
    tick_progress(run.progress, run.rows_in_outputs, screened.bytes_read);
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
    add_chunk_row(*run.filling, ++run.rows, row.cells, row.fault);
    // A refused output ends the run: the rows after the last whole write are
    // not written.
    return !run.output_refused;
}

// Reads the input into the chunk, a block at a time, until it holds a
// chunk's worth of rows. False once the input has ended, or a stop, a
// refused output, a refused header or a failed read ended the reading.
bool read_rows_into(BatchRun& run, RowChunk& chunk) {
    run.filling = &chunk;
    chunk.input.resize(input_block_size);
    for (;;) {
        if (run.output_refused) return false;
        if (run.input_may_wait && !wait_for_input(run.reader.handle)) return false;
        const ReadResult got = read_some(run.reader.handle, std::span<char>(chunk.input));
        if (got.error) {
            run.read_error = got.error;
            return false;
        }
        if (!take_table_bytes(run.reader, std::string_view(chunk.input.data(), got.size), take_row, &run))
            return false;
        if (got.size == 0) return false;
        if (chunk.rows.size() >= rows_per_chunk || chunk.text.size() >= chunk_text_limit) return true;
    }
}

// The pipeline's first step, on one thread at a time: the chunk's rows, the
// time of day of their run blocks and how far the input has been read.
bool fill_chunk(void* run_context, RowChunk& chunk) {
    BatchRun& run = *static_cast<BatchRun*>(run_context);
    const bool more = read_rows_into(run, chunk);
    chunk.stamp = local_time_now();
    chunk.bytes_read = run.reader.bytes_read;
    return more;
}

// Whether the input left is worth the other threads: by the size of a
// regular file; for a pipe, whose end cannot be seen, once as much has come.
bool more_threads_pay(const void* run_context) {
    const BatchRun& run = *static_cast<const BatchRun*>(run_context);
    if (run.options->jobs_given) return true;
    const std::uint64_t read = run.reader.bytes_read;
    const std::uint64_t left = run.input_size > read ? run.input_size - read : 0;
    return (run.input_size == 0 ? read : left) >= input_that_pays_for_threads;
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

std::string input_label(const BatchOptions& options) {
    return options.input == standard_stream ? "standard input" : options.input;
}

std::string results_label(const BatchOptions& options) {
    return options.results == standard_stream ? "standard output" : options.results;
}

std::size_t default_jobs() {
    // Unknown (0) on some systems: one thread is always right.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, max_jobs);
}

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
    run.input_size = regular_file_size(input);
    run.input_may_wait = run.input_size == 0;
    run.progress = start_progress(progress_shown(options), run.input_size);

    const ChunkSteps steps{fill_chunk,     &run, screen_chunk_of, &run.screening,
                           write_chunk_of, &run, more_threads_pay};
    run_chunk_pipeline(options.jobs, steps);
    const FileError read_error = run.read_error;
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
