/*
 * Turns a command line into the options of a batch run, or into an exit status when there is
 * nothing to run. CLI11 parses first, storing some values straight in the options and others in
 * local strings and lists. Those are then translated and checked against each other, and the
 * threshold is checked last, since each of these steps needs the parse to be complete. A usage
 * error from any stage becomes a message on standard error that points to --help. The table itself
 * is not opened here.
 */
#include "batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <CLI/App.hpp>
#include <CLI/Error.hpp>
#include <CLI/Option.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/number_cell.h"
#include "batch/table_columns.h"
#include "batch/table_reader.h"
#include "batch/text_encoding.h"

namespace tolvane {

namespace {

// Heads the --help text. The field names are spelled out again in the message of split_assignment,
// so a change to the fields has to reach both. The rule given for numeric cells is the default
// one, which --decimal-comma and --dialog-reading alter.
constexpr std::string_view description =
    "Screens every row of a table of chemicals as a press of \"run\" in the dialog would, into\n"
    "the same report and a table of results. The header names the columns (any order, any\n"
    "letter case; other columns are carried through to the results):\n"
    "  chemical      the chemical's name\n"
    "  rate          application rate, lb/acre per application\n"
    "  applications  applications per year\n"
    "  koc           Koc, mL/g\n"
    "  half_life     aerobic soil metabolism half-life, days\n"
    "The results give the concentration in ppb. A numeric cell must hold one plain decimal\n"
    "number (such as 0.5, -12, 1.5E-2 or 2.5D3), or its row is refused with the reason.\n"
    "Exit status: 0 every row screened, 1 some rows rejected, 2 usage or file error.\n"
    "Example: tolvane3-batch --report report.txt --results results.csv chemicals.csv";

// FIELD=TEXT of --column and --set: the field and the text, or a usage
// error's words.
struct FieldAssignment {
    // Has a value exactly when `problem` is empty, so `problem` has to be tested before this is
    // dereferenced.
    std::optional<Column> field;
    std::string text;
    std::string problem;
};

// Splits at the first equals sign, so the text may hold more of them: "koc=Koc=x" gives the field
// koc and the text "Koc=x". `option` is used just to word the problem.
FieldAssignment split_assignment(std::string_view option, const std::string& given) {
    const std::size_t equals = given.find('=');
    if (equals == std::string::npos)
        return {std::nullopt, {}, std::string(option) + " " + given + ": FIELD=TEXT expected"};
    const std::optional<Column> field = column_named(std::string_view(given).substr(0, equals));
    if (!field) {
        return {std::nullopt,
                {},
                std::string(option) + " " + given +
                    ": no such field (chemical, rate, applications, koc, half_life)"};
    }
    // An equals sign at the very end is accepted and gives an empty text.
    return {field, given.substr(equals + 1), {}};
}

// The options that need more than CLI11 checks; empty when all is well.
std::string take_table_options(BatchOptions& options, const std::string& delimiter,
                               const std::string& encoding, bool decimal_comma,
                               const std::vector<std::string>& columns,
                               const std::vector<std::string>& sets) {
    // Empty stands for an option that was not given, and the format then keeps what it had. A name
    // that is not known leaves the format without a delimiter, which does no harm because the
    // caller drops the options when a problem comes back.
    if (!delimiter.empty()) {
        options.format.delimiter = delimiter_named(delimiter);
        if (!options.format.delimiter) {
            return "--delimiter " + delimiter + ": give one of , ; | tab whitespace";
        }
    }
    if (!encoding.empty()) {
        options.format.encoding = encoding_named(encoding);
        if (!options.format.encoding) {
            return "--encoding " + encoding + ": give one of utf-8, windows-1252, utf-16le, utf-16be";
        }
    }
    // Has to come before the --set loop, which reads its numbers with this mark. As the whole
    // command line is parsed by now, it makes no difference whether --decimal-comma stood before
    // or after --set.
    if (decimal_comma) options.decimal_mark = DecimalMark::comma;
    for (const std::string& given : columns) {
        const FieldAssignment a = split_assignment("--column", given);
        if (!a.problem.empty()) return a.problem;
        // The value of the Column is the index here, in `set_texts` and in
        // `required_column_names`, so all three must keep the order of the enumeration. A field
        // given twice keeps the later header.
        options.columns.headers[static_cast<std::size_t>(*a.field)] = a.text;
    }
    for (const std::string& given : sets) {
        const FieldAssignment a = split_assignment("--set", given);
        if (!a.problem.empty()) return a.problem;
        const auto field = static_cast<std::size_t>(*a.field);
        // Works because every --column has been stored by now, wherever it stood on the command
        // line. "--column koc=K --set koc=5" ends with "--set koc=5 and --column koc=... both give
        // koc". An empty header counts as none.
        if (!options.columns.headers[field].empty()) {
            return "--set " + given + " and --column " + std::string(required_column_names[field]) +
                   "=... both give " + std::string(required_column_names[field]);
        }
        // Read by the same rules as a cell, once, rather than refused in every row.
        if (*a.field != Column::chemical && !options.dialog_reading) {
            // The chemical is a name and has no number to check, and under --dialog-reading
            // free-form values are allowed, so neither gets here. The number read is used just for
            // this test; what is stored below is the text.
            const NumberCell number = read_number_cell(a.text, options.decimal_mark);
            if (!number.number) return "--set " + given + ": " + number.problem;
        }
        options.columns.set_texts[field] = a.text;
    }
    return {};
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    // CLI11 keeps references to these variables and fills them during the parse, so they must stay
    // in place until app.parse returns.
    BatchOptions options;
    std::string delimiter;
    std::string encoding;
    bool decimal_comma = false;
    std::vector<std::string> columns;
    std::vector<std::string> sets;
    CLI::App app{std::string(description), "tolvane3-batch"};
    // Options start with "-" on every system: a table named "/data/x.csv" is a
    // table, not a Windows-style option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", TOLVANE_VERSION);
    app.add_option("INPUT", options.input, "the table to screen; - reads standard input")->required();
    app.add_option("--report", options.report,
                   "append a run block for every accepted row to this report file\n"
                   "(e.g. --report report.txt)");
    app.add_option("--results", options.results,
                   "write the results table (CSV, UTF-8) to this file; default - (standard output)\n"
                   "(e.g. --results results.csv)");
    app.add_option("--delimiter", delimiter,
                   "what separates the cells: , ; | tab or whitespace (runs of blanks and tabs);\n"
                   "by default the one of , ; tab that splits the header into the most cells,\n"
                   "or whitespace when none does (e.g. --delimiter ';')");
    // Weaker than --delimiter: run_batch turns it into a tab only when the format has no delimiter
    // yet, so "--delimiter ';' --tsv" still splits at semicolons.
    app.add_flag("--tsv", options.tsv, "the input is tab-separated (also for a name ending in .tsv)");
    app.add_flag(
        "--decimal-comma", decimal_comma,
        "numbers are written with a decimal comma, such as 0,5 (e.g. --delimiter ';' --decimal-comma)");
    app.add_option("--encoding", encoding,
                   "the text's encoding when it has no byte-order mark: utf-8 (the default),\n"
                   "windows-1252, utf-16le or utf-16be (e.g. --encoding windows-1252)");
    app.add_option("--skip", options.format.skip_lines,
                   "skip this many lines (a title) before the header (e.g. --skip 1);\n"
                   "lines starting with # before the header are always skipped");
    app.add_option("--column", columns,
                   "FIELD=HEADER: take a field from the column with that header; repeatable\n"
                   "(e.g. --column koc=\"Koc (mL/g)\" --column half_life=DT50)")
        ->type_name("FIELD=HEADER")
        ->allow_extra_args(false);  // one FIELD=... per option, so INPUT may follow
    app.add_option("--set", sets,
                   "FIELD=VALUE: give a field the same value in every row, for a column the table\n"
                   "lacks; repeatable (e.g. --set rate=1 --set applications=1)")
        ->type_name("FIELD=VALUE")
        ->allow_extra_args(false);  // one FIELD=... per option, so INPUT may follow
    app.add_flag("--dialog-reading", options.dialog_reading,
                 "read every numeric cell exactly as the dialog reads a field, free-form values\n"
                 "and all (2*7.5, a comma or slash as no value), for tables written for it");
    app.add_option("--summary", options.summary,
                   "write a self-contained HTML page ranking the screened chemicals to this file\n"
                   "(e.g. --summary summary.html)");
    // Stays without a value unless given; the range is checked after the parse.
    app.add_option("--threshold", options.threshold,
                   "a concentration in ppb (above 0) to rank against: drawn on the summary page,\n"
                   "and the results gain an above_threshold column (e.g. --threshold 0.1)");
    // The help text takes the number from the options before anything is parsed, so it shows the
    // default even when --jobs is on the command line. A value of 0 or above max_jobs fails the
    // range check inside app.parse and is reported like any other parse error.
    app.add_option("--jobs", options.jobs,
                   "screen rows on this many threads; the outputs are the same whatever the\n"
                   "number (default: the number of processors, here " +
                       std::to_string(options.jobs) +
                       ", once a megabyte of the\n"
                       "table is left to read; one for a smaller table; e.g. --jobs 1)")
        ->check(CLI::Range(std::size_t{1}, max_jobs));
    app.add_flag("-q,--quiet", options.quiet, "no progress display and no closing summary (e.g. -q)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with the exit code of success. Without this
        // branch both would be reported as usage errors.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e);  // --help or --version
            return {std::nullopt, exit_all_screened};
        }
        std::cerr << "tolvane3-batch: " << e.what() << " (try --help)\n";
        return {std::nullopt, exit_usage_or_file_error};
    }
    // Tells "--jobs 8" from a default that happens to be 8. When the option is given, run_batch
    // counts more threads as worthwhile at once; otherwise it first weighs how much input is left.
    options.jobs_given = app.count("--jobs") > 0;
    const std::string problem =
        take_table_options(options, delimiter, encoding, decimal_comma, columns, sets);
    if (!problem.empty()) {
        std::cerr << "tolvane3-batch: " << problem << " (try --help)\n";
        return {std::nullopt, exit_usage_or_file_error};
    }
    // The threshold sits on a log axis: only a positive finite number has a place there.
    if (options.threshold && !(std::isfinite(*options.threshold) && *options.threshold > 0)) {
        // An infinite threshold is above 0 too, so the comparison alone would let it through.
        std::cerr << "tolvane3-batch: --threshold: a concentration above 0 ppb is needed (try --help)\n";
        return {std::nullopt, exit_usage_or_file_error};
    }
    return {options, 0};
}

}  // namespace tolvane
