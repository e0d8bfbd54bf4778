/*
 * Looks for a --help or --version argument and prints the matching text, giving an exit status, or
 * an empty result when neither is present. A failed write is reported on standard error and
 * becomes status 1. Ending the process with that status is left to the caller.
 */
#include "qt/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "qt/program_identity.h"

namespace tolvane {
namespace {

constexpr std::string_view help_text =
    "Usage: tolvane3 [--help | --version]\n"
    "\n"
    "Screens the ground-water concentration of an agricultural chemical. The\n"
    "dialog takes the chemical's name, the application rate (lb/acre), the number\n"
    "of applications per year, the Koc (mL/g) and the aerobic soil metabolism\n"
    "half-life (days); \"run\" shows the concentration in ppb and appends a run\n"
    "block to the report file named in the dialog.\n"
    "\n"
    "Options (any other argument is ignored):\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Each press of \"run\" adds a line to the run trace: fort.24 in the current\n"
    "directory, or the file named by the environment variable FORT24.\n"
    "\n"
    "Exit status: 0 after \"exit\"; after a refused file the error number\n"
    "(9, 29, 30, 38, 42, 43 or 47) that the error box shows.\n"
    "See tolvane3(1).\n";

// True only if fwrite took every byte, the flush succeeded and the stream's error flag is clear; a
// flag set before this call counts too.
bool write_all(std::string_view text, std::FILE* out) {
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The answer is the whole output: a refusal that stdio still holds in its
    // buffer must count too.
    return std::fflush(out) == 0 && written && std::ferror(out) == 0;
}

}  // namespace

InformationRequest find_information_request(int argc, const char* const* argv) {
    // Starts at 1 to skip the program's name. The first exact match wins: "--version --help" asks
    // for the version, and "--help=x" matches nothing.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            return InformationRequest::help;
        }
        if (argument == "--version") {
            return InformationRequest::version;
        }
    }
    return InformationRequest::none;
}

int answer_information_request(InformationRequest request, std::FILE* out) {
    // Stays true for a request of none, which writes nothing and returns 0.
    bool written = true;
    if (request == InformationRequest::help) {
        written = write_all(help_text, out);
    } else if (request == InformationRequest::version) {
        const std::string version_line = std::string(program_version.internal_name) + " (" +
                                         std::string(program_version.product_name) + ") " +
                                         std::string(program_version.file_version) + "\n";
        written = write_all(version_line, out);
    }
    if (!written) {
        // errno is saved first because fprintf could change it.
        const int error = errno;
        std::fprintf(stderr, "tolvane3: write error on standard output: %s\n", std::strerror(error));
        return 1;
    }
    return 0;
}

// An empty result means that nothing was asked for, which differs from 0, the status after an
// answer was printed in full.
std::optional<int> answer_command_line(int argc, const char* const* argv) {
    const InformationRequest request = find_information_request(argc, argv);
    if (request == InformationRequest::none) {
        return std::nullopt;
    }
    return answer_information_request(request, stdout);
}

}  // namespace tolvane
