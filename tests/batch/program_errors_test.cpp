// Usage and file errors of the real program: exit status 2, one clear line on
// standard error, and every line written before the error kept whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tests/batch/batch_test_support.h"
#include "tests/batch/outputs_agree.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using tolvane::test_support::file_contents;
using tolvane::test_support::TempDir;
using tolvane::test_support::write_file;

std::string table(int rows) {
    std::string csv = "chemical,rate,applications,koc,half_life\n";
    for (int i = 1; i <= rows; ++i) csv += "compound " + std::to_string(i) + ",1.5,2,250,45.5\n";
    return csv;
}

int count_of(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool one_line(const std::string& text) { return count_of(text, "\n") == 1 && text.ends_with('\n'); }

TEST(BatchErrors, UsageErrorsHelpAndVersion) {
    auto run = run_program({"--no-such-option", "x.csv"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(one_line(run.err)) << run.err;
    EXPECT_TRUE(run.err.starts_with("tolvane3-batch: ")) << run.err;

    run = run_program({});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: INPUT is required (try --help)\n");

    run = run_program({"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find("Usage: tolvane3-batch [OPTIONS] INPUT"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--report"), std::string::npos);

    run = run_program({"--version"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "2.3.0.0\n");
}

TEST(BatchErrors, UnreadableInput) {
    TempDir dir;
    write_file(dir / "locked.csv", table(1));
    ::chmod((dir / "locked.csv").c_str(), 0);
    struct Case {
        std::string input;
        void (*in_child)();
        std::string reason;
    };
    const Case cases[] = {
        {dir / "missing.csv", nullptr, "No such file or directory"},
        {dir.path(), nullptr, "Is a directory"},
        {dir / "locked.csv", tolvane::test_support::drop_privileges_in_child, "Permission denied"},
    };
    for (const Case& c : cases) {
        const auto run = run_program({"--results", dir / "results.csv", c.input}, {}, c.in_child);
        EXPECT_EQ(run.exit_status, 2) << c.input;
        EXPECT_EQ(run.err, "tolvane3-batch: cannot read " + c.input + ": " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(BatchErrors, ReportInAMissingFolderEndsBeforeAnyOutput) {
    TempDir dir;
    const std::string report = dir / "no/such/folder/report.txt";
    const auto run = run_program({"--report", report, "--results", dir / "results.csv", "-"}, table(3));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: report severe (29): file not found, unit 10, file " + report + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "results.csv"));
}

TEST(BatchErrors, ReportHeldByAnotherWriter) {
    TempDir dir;
    const std::string report = dir / "report.txt";
    const OpenedFile held = open_shared_read(report);
    ASSERT_FALSE(held.error);
    const auto run = run_program({"--report", report, "-"}, table(3));
    close_handle(held.handle);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: report severe (30): open failure, unit 10, file " + report + "\n");
    EXPECT_EQ(run.out, "");
}

// Results that cannot be written take back the report's blocks written with
// them: the report stays as it was, in step with the results, which hold no
// row.
TEST(BatchErrors, FullResultsDeviceKeepsTheReport) {
    TempDir dir;
    const std::string report = dir / "report.txt";
    write_file(report, "kept\r\n");
    const auto run = run_program({"--report", report, "--results", "/dev/full", "-"}, table(5));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "tolvane3-batch: cannot write results /dev/full: No space left on device; report and results "
              "hold no rows\n");
    EXPECT_EQ(file_contents(report), "kept\r\n");
}

// A report that nobody may write (as root too): the first block it is handed
// is refused and forgotten, so the run ends with one line, not the same
// refusal told again for the same held text, and the file is as it was.
TEST(BatchErrors, ReadOnlyReportEndsTheRunWithOneLine) {
    TempDir dir;
    const std::string report = dir / "report.txt";
    write_file(report, "kept\r\n");
    ::chmod(report.c_str(), 0444);
    for (const int rows : {3, 2000}) {  // refused when closed; refused when the first block fills
        const auto run = run_program({"--report", report, "-"}, table(rows));
        EXPECT_EQ(run.exit_status, 2) << rows;
        EXPECT_EQ(run.err, "tolvane3-batch: report severe (47): write to READONLY file, unit 10, file " +
                               report + "; report and results hold no rows\n")
            << rows;
        EXPECT_EQ(file_contents(report), "kept\r\n") << rows;
    }
}

// SIGXFSZ keeps its default disposition here: the program itself must turn
// a write past the limit into a refusal (EFBIG).
void limit_file_size() {
    const rlimit limit{200000, 200000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The report is refused part way through a long table: the lines before
// stay whole in both outputs.
TEST(BatchErrors, ReportRefusedMidwayKeepsWholeLines) {
    TempDir dir;
    const std::string report = dir / "report.txt";
    const auto run = run_program({"--report", report, "-"}, table(5000), limit_file_size);
    EXPECT_EQ(run.exit_status, 2);
    const std::string stopped = "tolvane3-batch: report severe (38): error during write, unit 10, file " +
                                report + "; report and results hold rows 1-";
    ASSERT_TRUE(run.err.starts_with(stopped)) << run.err;
    const std::size_t rows = batch_testing::expect_outputs_agree("", file_contents(report), run.out);
    EXPECT_EQ(run.err, stopped + std::to_string(rows) + "\n");
    EXPECT_GT(rows, 10u);
    EXPECT_LE(file_contents(report).size(), 200000u);
}

}  // namespace
}  // namespace tolvane
