/*
 * Checks how the program answers requests for information on its command line, first the choice of
 * request and then the answer itself. Argument lists go through find_information_request, which
 * yields a request or none. Answers are written to a temporary file and read back, so that text
 * and exit status can be compared. The last test sends the answer to a device that is always full
 * and expects a failure status with a message on standard error.
 */
#include "qt/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <initializer_list>

namespace tolvane {
namespace {

struct RequestCase {
    // May be empty, which stands for the program started with its name alone.
    std::vector<const char*> arguments;  // after the program name
    InformationRequest expected;
};

// Only the exact spellings count: another case, a value after "=", or a single dash gives none.
// Other arguments before a match do not hide it.
TEST(CommandLine, OnlyHelpAndVersionAreAnsweredTheFirstOneGivenWins) {
    const RequestCase cases[] = {
        {{}, InformationRequest::none},
        {{"report.txt", "-platform", "offscreen"}, InformationRequest::none},
        {{"-help", "-version", "--Version", "--help=1", "-h", "-V"}, InformationRequest::none},
        {{"--help"}, InformationRequest::help},
        {{"--version"}, InformationRequest::version},
        {{"anything", "--version", "--help"}, InformationRequest::version},
        {{"--help", "--version"}, InformationRequest::help},
    };
    for (const RequestCase& c : cases) {
        // The name takes index 0, as in main. No null pointer closes the list, so the search has
        // to stop by the count.
        std::vector<const char*> argv{"tolvane3"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(find_information_request(static_cast<int>(argv.size()), argv.data()), c.expected)
            << "with " << c.arguments.size() << " arguments, the first "
            << (c.arguments.empty() ? "(none)" : c.arguments.front());
    }
}

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Returns all that the answer wrote, and passes its exit status out through `status`.
std::string written_by(InformationRequest request, int& status) {
    File file(std::tmpfile(), &std::fclose);
    status = answer_information_request(request, file.get());
    // C requires a repositioning between writing and reading on one stream; this also goes back to
    // the start.
    std::rewind(file.get());
    std::string text;
    // `c` is an int so that EOF differs from every byte value.
    for (int c; (c = std::fgetc(file.get())) != EOF;) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

TEST(CommandLine, TheVersionLineNamesProgramProductAndFileVersion) {
    // Starts at a value that is not expected, so the 0 has to come from the call.
    int status = -1;
    EXPECT_EQ(written_by(InformationRequest::version, status), "tolvane3 (tolvane) 2.3.0.0\n");
    EXPECT_EQ(status, 0);
}

TEST(CommandLine, TheHelpShowsUsageOptionsTraceAndExitStatus) {
    int status = -1;
    const std::string help = written_by(InformationRequest::help, status);
    EXPECT_EQ(status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(help.rfind("Usage: tolvane3 [--help | --version]\n", 0), 0u) << help;
    for (const char* part : {"--help", "--version", "FORT24", "fort.24", "Exit status"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(help.back(), '\n');
}

// On /dev/full each write that reaches the device fails for lack of room. A short line stays in
// the stream's buffer at first, so the failure shows only once the answer is flushed.
TEST(CommandLine, AFullOutputIsAFailureNotASilentSuccess) {
    File full(std::fopen("/dev/full", "w"), &std::fclose);
    ASSERT_NE(full, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(answer_information_request(InformationRequest::version, full.get()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("write error on standard output"),
              std::string::npos);
}

}  // namespace
}  // namespace tolvane
