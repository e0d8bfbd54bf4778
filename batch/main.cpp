/*
 * Parses the command line, then returns either the parser's exit status or the batch run's.
 */
#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include <optional>

int main(int argc, char** argv) {
    const tolvane::ParsedCommandLine parsed = tolvane::parse_command_line(argc, argv);
    if (!parsed.options) return parsed.exit_status;
    return tolvane::run_batch(*parsed.options);
}
