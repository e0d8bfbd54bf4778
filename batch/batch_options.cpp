#include "batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <CLI/App.hpp>
#include <CLI/Error.hpp>
#include <CLI/Option.hpp>
#include <stdexcept>
#include <string>

namespace tolvane {

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    BatchOptions options;
    CLI::App app{
        "Screens every row of a table of chemicals (CSV with a header naming chemical, rate,\n"
        "applications, koc and half_life) as a press of \"run\" in the dialog would, into\n"
        "the same report and a table of results.\n"
        "Exit status: 0 every row screened, 1 some rows rejected, 2 usage or file error.",
        "tolvane3-batch"};
    app.set_version_flag("--version", TOLVANE_VERSION);
    app.add_option("INPUT", options.input, "the table to screen; - reads standard input")->required();
    app.add_option("--report", options.report,
                   "append a run block for every accepted row to this report file");
    app.add_option("--results", options.results,
                   "write the results table (CSV) to this file; default - (standard output)");
    app.add_flag("--tsv", options.tsv, "the input is tab-separated (also for a name ending in .tsv)");
    app.add_option("--summary", options.summary,
                   "write a self-contained HTML page ranking the screened chemicals to this file");
    app.add_option("--threshold", options.threshold,
                   "a concentration in ppb (above 0) to rank against: drawn on the summary page, and the "
                   "results gain an above_threshold column");
    app.add_flag("-q,--quiet", options.quiet, "no progress display and no closing summary");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e);  // --help or --version
            return {std::nullopt, exit_all_screened};
        }
        std::cerr << "tolvane3-batch: " << e.what() << " (try --help)\n";
        return {std::nullopt, exit_usage_or_file_error};
    }
    // The threshold sits on a log axis: only a positive finite number has a place there.
    if (options.threshold && !(std::isfinite(*options.threshold) && *options.threshold > 0)) {
        std::cerr << "tolvane3-batch: --threshold: a concentration above 0 ppb is needed (try --help)\n";
        return {std::nullopt, exit_usage_or_file_error};
    }
    return {options, 0};
}

}  // namespace tolvane
