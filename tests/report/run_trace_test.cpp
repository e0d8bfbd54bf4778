/*
 * Checks where the run trace is written and what a new program run does to an older one. A trace
 * file connects to its name at the first record it writes, so these tests use a child process for
 * each program run, with its own working directory and environment. The child reports a failed
 * step through its exit status, and the parent then reads the file.
 */
#include "report/text_record_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/platform/child_process.h"

namespace tolvane {
namespace {

using testing::file_contents;
using testing::run_in_child;
using testing::TempDir;
using testing::write_file;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The run trace, each program run in a child process of its own.
class RunTrace : public ::testing::Test {
protected:
    // A spelling set in the tester's own environment would send the trace elsewhere, so the
    // default name could not be tested.
    static void forget_trace_variables() {
        ::unsetenv("FORT24");
        ::unsetenv("fort24");
        ::unsetenv("Fort24");
    }
    // One program run: `presses` trace records in the working directory `cwd`.
    void program_run(const std::string& cwd, int presses) {
        // _exit runs no destructors, so the records the parent finds were written without the
        // trace being closed.
        const auto outcome = run_in_child([&] {
            if (::chdir(cwd.c_str()) != 0) _exit(90);
            TextRecordFile trace = unconnected_file(run_trace_unit);
            for (int i = 1; i <= presses; ++i) write_text_record(trace, {i, 0});
            _exit(0);
        });
        EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    }
    // Two numbers, each right-aligned in 12 columns, then CR LF. The 11 blanks are right only for
    // an i of one digit.
    static std::string trace_record(int i) {
        return blanks(11) + std::to_string(i) + blanks(11) + "0\r\n";
    }

    TempDir dir;
};

TEST_F(RunTrace, GoesToFort24InTheWorkingDirectoryWithoutTheVariable) {
    const auto outcome = run_in_child([&] {
        forget_trace_variables();
        if (::chdir(dir.path().c_str()) != 0) _exit(90);
        TextRecordFile trace = unconnected_file(run_trace_unit);
        write_text_record(trace, {1, 5});
        // Connected once: a later change of folder does not move it.
        if (::chdir("/") != 0) _exit(91);
        write_text_record(trace, {0, 1});
        // Compares the connected path as well, which must still name the first folder after the
        // change to the root.
        _exit(trace.path == dir / "fort.24" ? 0 : 92);
    });
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    EXPECT_EQ(file_contents(dir / "fort.24"),
              blanks(11) + "1" + blanks(11) + "5\r\n" + blanks(11) + "0" + blanks(11) + "1\r\n");
}

// The value is set with two blanks on either side, and the records must land in the file named
// without them, with no fort.24 beside it.
TEST_F(RunTrace, TheVariableInAnyCaseAndWithBlanksRedirectsIt) {
    for (const char* variable : {"FORT24", "fort24"}) {
        const std::string target = dir / (std::string(variable) + ".txt");
        const auto outcome = run_in_child([&] {
            forget_trace_variables();
            ::setenv(variable, ("  " + target + "  ").c_str(), 1);
            if (::chdir(dir.path().c_str()) != 0) _exit(90);
            TextRecordFile trace = unconnected_file(run_trace_unit);
            write_text_record(trace, {1, 5});
            _exit(0);
        });
        EXPECT_EQ(outcome.status, 0) << outcome.error_output;
        EXPECT_EQ(file_contents(target), blanks(11) + "1" + blanks(11) + "5\r\n") << variable;
        EXPECT_FALSE(std::filesystem::exists(dir / "fort.24"));
    }
}

TEST_F(RunTrace, ASecondProgramRunCutsTheEarlierTraceAwayAfterItsFirstRecord) {
    // Done in the test process, because program_run leaves the variables alone and its child
    // inherits them.
    forget_trace_variables();
    write_file(dir / "fort.24", "left over from long ago, longer than any record\r\n");
    program_run(dir.path(), 3);
    EXPECT_EQ(file_contents(dir / "fort.24"), trace_record(1) + trace_record(2) + trace_record(3));

    // The second run: right after its first record only that record is left,
    // while the program is still running.
    const std::string path = dir / "fort.24";
    const auto outcome = run_in_child([&] {
        if (::chdir(dir.path().c_str()) != 0) _exit(90);
        TextRecordFile trace = unconnected_file(run_trace_unit);
        write_text_record(trace, {1, 0});
        // Read while the trace is still open: the three records of the earlier run must be gone
        // once the first new one is written, not only when the program ends.
        if (file_contents(path) != trace_record(1)) _exit(91);
        write_text_record(trace, {2, 0});
        _exit(0);
    });
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    EXPECT_EQ(file_contents(path), trace_record(1) + trace_record(2));
}

}  // namespace
}  // namespace tolvane
