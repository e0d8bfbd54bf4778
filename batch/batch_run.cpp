#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <span>

#include "app/program_files.h"
#include "app/screen_fields.h"
#include "batch/block_output.h"
#include "batch/progress.h"
#include "batch/results_table.h"
#include "batch/table_columns.h"
#include "batch/table_reader.h"
#include "platform/codepage.h"
#include "platform/fatal_error.h"
#include "platform/files.h"
#include "report/report_writer.h"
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
    bool failure_told = false;

    bool has_report = false;
    TextRecordFile report;
    bool banner_written = false;
    int results_handle = -1;
    BlockOutput results;
    Progress progress;

    std::uint64_t rows = 0;
    std::uint64_t screened = 0;
    std::uint64_t rejected = 0;
};

// The run in progress, for the way out of a refused report file.
BatchRun* active_run = nullptr;
bool fatal_line_told = false;

void tell(std::string_view line) {
    std::string text(program_name);
    text += ": ";
    text += line;
    text += '\n';
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
}

std::string describe_errno(int error) { return std::strerror(error); }

// The report layer ends the process on a refused open or write. Here that
// becomes one line on standard error and exit status 2, after the whole
// results lines gathered so far have been written out.
void present_report_failure(std::string_view /*caption*/, std::string_view message) {
    if (message.starts_with(run_time_error_prefix)) message.remove_prefix(run_time_error_prefix.size());
    if (message.starts_with(": ")) message.remove_prefix(2);
    while (message.ends_with('\n') || message.ends_with('\r')) message.remove_suffix(1);
    if (active_run != nullptr) {
        clear_progress(active_run->progress);
        flush_output(active_run->results);
    }
    if (!fatal_line_told) tell(std::string("report ") + std::string(message));
    close_program_files();
    _exit(exit_usage_or_file_error);
}

bool ends_with_tsv(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 's' &&
           (tail[3] | 0x20) == 'v';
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

bool open_outputs(BatchRun& run) {
    const BatchOptions& options = *run.options;
    if (!options.report.empty()) {
        // A refusal here ends the process through present_report_failure.
        open_append_named(run.report, report_unit, options.report);
        hold_records_in_blocks(run.report, report_block_size);
        run.has_report = true;
    }
    if (options.results == standard_stream) {
        run.results_handle = STDOUT_FILENO;
    } else {
        run.results_handle =
            ::open(options.results.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (run.results_handle < 0) {
            run.failure = "cannot write results " + options.results + ": " + describe_errno(errno);
            return false;
        }
    }
    run.results = block_output(run.results_handle);
    return true;
}

bool take_header(BatchRun& run, const TableRow& row) {
    run.header_seen = true;
    const std::string problem = find_columns(row.cells, run.columns);
    if (!problem.empty()) {
        run.failure = input_label(*run.options) + ": " + problem;
        return false;
    }
    if (!row.fault.empty()) {
        run.failure = input_label(*run.options) + ": header row: " + std::string(row.fault);
        return false;
    }
    if (!open_outputs(run)) return false;
    append_results_header(run.results.buffer, row.cells, run.columns);
    return true;
}

ScreenedRow screen_cells(BatchRun& run, std::span<const std::string> cells) {
    std::array<FieldText, numeric_field_count> texts;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        texts[i] = field_of_cell(cells[cell_of(run.columns, numeric_columns[i])]);
    }
    ScreenedRow screened;
    // Every row starts from fresh inputs: nothing carries over from another row.
    screened.fields = screen_fields(texts, ScreeningInputs{});
    screened.accepted = screened.fields.errors == 0;
    if (screened.accepted) {
        screened.result = compute_screening(screened.fields.inputs);
        if (run.has_report) {
            // The report name never changes during a run: the first accepted
            // row is the first press under a new name.
            if (!run.banner_written) {
                write_banner(run.report);
                run.banner_written = true;
            }
            write_run_block(run.report, field_of_cell(cells[cell_of(run.columns, Column::chemical)]),
                            screened.fields.inputs, screened.result);
        }
    }
    return screened;
}

bool take_row(void* context, const TableRow& row) {
    BatchRun& run = *static_cast<BatchRun*>(context);
    if (!run.header_seen) return take_header(run, row);
    ++run.rows;
    std::string& out = run.results.buffer;
    if (!row.fault.empty()) {
        append_malformed_row(out, run.rows, row.cells, run.columns, row.fault);
        ++run.rejected;
    } else if (row.cells.size() != run.columns.count) {
        const std::string fault = std::to_string(row.cells.size()) + " cells where the header has " +
                                  std::to_string(run.columns.count);
        append_malformed_row(out, run.rows, row.cells, run.columns, fault);
        ++run.rejected;
    } else {
        const ScreenedRow screened = screen_cells(run, row.cells);
        append_results_row(out, run.rows, row.cells, run.columns, screened);
        ++(screened.accepted ? run.screened : run.rejected);
    }
    if (const int error = lines_written(run.results); error != 0) {
        run.failure = "cannot write results " + results_label(*run.options) + ": " + describe_errno(error);
        return false;
    }
    if (run.rows % rows_between_progress_checks == 0) {
        tick_progress(run.progress, run.rows, run.reader.bytes_read);
    }
    return true;
}

int open_input(const BatchOptions& options, std::string& failure) {
    if (options.input == standard_stream) return STDIN_FILENO;
    const int handle = ::open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) failure = "cannot read " + options.input + ": " + describe_errno(errno);
    return handle;
}

std::uint64_t size_of_regular_file(int handle) {
    struct stat status{};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

// Writes out what is held and closes the outputs; a refusal becomes the failure.
void finish_outputs(BatchRun& run) {
    if (run.results_handle >= 0) {
        const int error = flush_output(run.results);
        if (error != 0 && run.failure.empty()) {
            run.failure = "cannot write results " + results_label(*run.options) + ": " + describe_errno(error);
        }
        if (run.results_handle != STDOUT_FILENO && ::close(run.results_handle) != 0 &&
            run.failure.empty()) {
            run.failure = "cannot write results " + results_label(*run.options) + ": " + describe_errno(errno);
        }
        run.results_handle = -1;
    }
    if (run.has_report) {
        // Tell a failure before the held report records are written out: if
        // the report is then refused too, that only ends the run.
        if (!run.failure.empty()) {
            tell(run.failure);
            run.failure_told = fatal_line_told = true;
        }
        close_file(report_unit);
        run.has_report = false;
    }
}

}  // namespace

int run_batch(const BatchOptions& options) {
    BatchRun run;
    run.options = &options;
    const int input = open_input(options, run.failure);
    if (input < 0) {
        tell(run.failure);
        return exit_usage_or_file_error;
    }
    const bool tsv = options.tsv || ends_with_tsv(options.input);
    run.reader = table_reader(input, tsv ? '\t' : ',');
    run.progress = start_progress(!options.quiet && ::isatty(STDERR_FILENO) == 1,
                                  size_of_regular_file(input));

    active_run = &run;
    fatal_line_told = false;
    set_fatal_error_presenter(present_report_failure);
    const int read_error = read_table(run.reader, take_row, &run);
    if (read_error != 0 && run.failure.empty()) {
        run.failure = "cannot read " + input_label(options) + ": " + describe_errno(read_error);
    }
    if (!run.header_seen && run.failure.empty()) {
        run.failure = input_label(options) + ": no header row";
    }
    clear_progress(run.progress);
    finish_outputs(run);
    set_fatal_error_presenter(nullptr);
    active_run = nullptr;
    if (input != STDIN_FILENO) ::close(input);

    if (!run.failure.empty()) {
        if (!run.failure_told) tell(run.failure);
        return exit_usage_or_file_error;
    }
    if (!options.quiet) {
        const std::string summary =
            summary_line(run.rows, run.screened, run.rejected, seconds_since_start(run.progress));
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, summary.data(), summary.size());
    }
    return run.rejected == 0 ? exit_all_screened : exit_some_rejected;
}

}  // namespace tolvane
