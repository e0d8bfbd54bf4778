#pragma once

#include <optional>

#include "batch/batch_run.h"

namespace tolvane {

// The options of a command line. Without a value, the program ends with
// `exit_status`: 0 after --help or --version (printed on standard output),
// exit_usage_or_file_error after a usage error (one line on standard error).
struct ParsedCommandLine {
    std::optional<BatchOptions> options;
    int exit_status = 0;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace tolvane
