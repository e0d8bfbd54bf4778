/*
 * Runs the fatal error path in forked children, because it ends the process, and lets the parent
 * check the exit status, the captured standard error and the file left on disk.
 */
#include "platform/fatal_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

TEST(FatalError, PresentsOnStandardErrorAndExitsWithTheErrorNumber) {
    const auto outcome =
        test_support::run_in_child([] { fail_fatally(38, "error during write, unit 10, file /x"); });
    EXPECT_TRUE(outcome.exited);
    // C0000000 hex plus 38: the low eight bits are 38.
    EXPECT_EQ(outcome.status, 38);
    EXPECT_EQ(outcome.error_output,
              "tolvane3 - Fatal Error\n"
              "tolvane3 run-time error: severe (38): error during write, unit 10, file /x\r\n");
}

// The brackets and bar show exactly where caption and message begin and end, including the
// message's trailing line break. Writing straight to the descriptor leaves nothing in a buffer
// when the process ends.
void present_in_brackets(std::string_view caption, std::string_view message) {
    std::string text = "[" + std::string(caption) + "|" + std::string(message) + "]";
    (void)::write(STDERR_FILENO, text.data(), text.size());
}

TEST(FatalError, AReplacedPresenterGetsCaptionAndTextThenFilesAreClosed) {
    test_support::TempDir dir;
    const std::string path = dir / "open.txt";
    const auto outcome = test_support::run_in_child([&] {
        // Set inside the child, so the parent's presenter stays as it was.
        set_fatal_error_presenter(present_in_brackets);
        const OpenedFile f = open_shared_read(path);
        (void)write_all(f.handle, "before\r\n");
        fail_fatally(9, "permission to access file denied, unit 10, file C:\\reports\\out.txt");
    });
    EXPECT_EQ(outcome.status, 9);
    EXPECT_EQ(outcome.error_output,
              "[tolvane3 - Fatal Error|tolvane3 run-time error: severe (9): permission to access "
              "file denied, unit 10, file C:\\reports\\out.txt\r\n]");
    // The child never closes the file itself, yet the record written before the failure must be
    // there in full.
    EXPECT_EQ(test_support::file_contents(path), "before\r\n");
}

}  // namespace
}  // namespace tolvane
