#pragma once

#include <cstdio>
#include <optional>

namespace tolvane {

// What a shell can ask of the dialog program without a display. Any other
// argument is ignored: the dialog takes no command line.
enum class InformationRequest { none, help, version };

// The first --help or --version among the arguments after the program name.
InformationRequest find_information_request(int argc, const char* const* argv);

// Writes the answer to `out`. Returns the exit status: 0, or 1 when `out`
// refused the text (a full disk, a closed pipe).
int answer_information_request(InformationRequest request, std::FILE* out);

// For main, before any window exists: the exit status when the arguments
// asked for help or the version, nothing when the dialog is to start.
std::optional<int> answer_command_line(int argc, const char* const* argv);

}  // namespace tolvane
