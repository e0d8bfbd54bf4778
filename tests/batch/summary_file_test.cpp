// The summary page follows the rules of the other outputs: never over the
// input, the report or the results, and whole or not at all. And the results
// gain their above_threshold column.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/platform/child_process.h"
#include "tests/platform/small_file_system.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

// Two rows are screened (low, high) and two rejected: bad has a rate of "t", and x has seven cells
// under a six-cell heading. A run that completes therefore exits with 1, not 0, and its results
// have five lines, heading included. No cell holds a line break, so counting newlines counts rows.
const std::string table =
    "chemical,rate,applications,koc,half_life,note\n"
    "low,0.01,1,100,20,a\nbad,t,1,100,20,b\nhigh,5,2,100,60,c\nx,1,1,100,20,d,e\n";
// Does not begin with "<!DOCTYPE html>", so an untouched page and a replaced one can't be
// confused.
const std::string earlier_page = "an earlier page\n";

// The names in a folder other than `keep`: what a run left behind.
std::vector<std::string> other_files(const std::string& dir, const std::vector<std::string>& keep) {
    // Looks at the names directly in the folder and does not descend. Whatever name a leftover
    // partial page had, it would show up here, so callers compare the answer with an empty list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) names.push_back(name);
    }
    return names;
}

TEST(BatchSummaryFile, ThresholdAddsTheAboveThresholdColumn) {
    // No --results is given, so the table comes out on standard output, where run.out catches it.
    const auto run = run_program({"--quiet", "--threshold", "0.1", "-"}, table);
    EXPECT_EQ(run.exit_status, 1);
    // The new column stands between status and the input's own note column. With 0.1 as threshold,
    // 0.0015087941 gives "no" and 7.240151 gives "yes"; rejected rows leave it blank. Row 2 loses
    // only the unreadable rate, while row 4, whose cell count is wrong, loses all its numbers but
    // keeps its name and note.
    EXPECT_EQ(run.out,
              "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,beyond_regression,"
              "concentration,concentration_text,status,above_threshold,note\n"
              "1,low,0.01,1,100,20,0.01,2.3272622,no,0.0015087941,1.51E-03,ok,no,a\n"
              "2,bad,,1,100,20,,,,,,\"rate: \"\"t\"\" is not a number\",,b\n"
              "3,high,5,2,100,60,10,3.4438484,no,7.240151,7.24E+00,ok,yes,c\n"
              "4,x,,,,,,,,,,7 cells where the header has 6,,d\n");
}

TEST(BatchSummaryFile, ThresholdMustBeAPositiveNumber) {
    // Zero and -1 are numbers but not positive, nan compares false with everything, and 1e400 is
    // beyond the range of a double.
    for (const char* threshold : {"0", "-1", "nan", "inf", "1e400", "ppb"}) {
        const auto run = run_program({"--threshold", threshold, "-"}, table);
        EXPECT_EQ(run.exit_status, 2) << threshold;
        EXPECT_TRUE(run.err.starts_with("tolvane3-batch: ")) << run.err;
        // Not even the results' heading may appear: the option is refused before any output.
        EXPECT_EQ(run.out, "") << threshold;
    }
}

TEST(BatchSummaryFile, NeverOverTheInputTheReportOrTheResults) {
    TempDir dir;
    const std::string input = dir / "table.csv";
    write_file(input, table);
    write_file(dir / "report.txt", "");
    // A hard link shares the input's inode but not its path, so comparing names alone would miss
    // it.
    ASSERT_EQ(::link(input.c_str(), (dir / "also-table.csv").c_str()), 0);
    struct Case {
        std::string summary;
        std::string what;
    };
    // The message gives the summary's path as typed but the other file's path as its own option
    // gave it: "./report.txt" is matched to "report.txt". The results file does not exist in any
    // round, so there is no inode to compare and the match has to come from the path.
    const Case cases[] = {
        {input, "input " + input},
        {dir / "also-table.csv", "input " + input},  // the same file by another name
        {dir / "./report.txt", "report " + dir / "report.txt"},
        {dir / "results.csv", "results " + dir / "results.csv"},  // not there yet
    };
    for (const Case& c : cases) {
        const auto run = run_program({"--quiet", "--report", dir / "report.txt", "--results",
                                      dir / "results.csv", "--summary", c.summary, input});
        EXPECT_EQ(run.exit_status, 2) << c.summary;
        EXPECT_EQ(run.err, "tolvane3-batch: summary " + c.summary + " is the same file as the " + c.what +
                               ": nothing written\n");
        EXPECT_EQ(file_contents(input), table);
        // The report existed, empty, before the run, so a single appended block would show.
        EXPECT_EQ(file_contents(dir / "report.txt"), "");
        EXPECT_FALSE(std::filesystem::exists(dir / "results.csv")) << c.summary;
    }
}

// A run that fails, or a page that cannot be written whole, leaves an
// earlier page as it was and no part of the new one.
TEST(BatchSummaryFile, WholeOrNotAtAll) {
    TempDir dir;
    write_file(dir / "table.csv", table);
    write_file(dir / "page.html", earlier_page);
    // Every write to /dev/full fails with "No space left on device", so the run fails before a
    // page is due.
    auto run = run_program({"--results", "/dev/full", "--summary", dir / "page.html", dir / "table.csv"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: cannot write results /dev/full: No space left on device; report and results hold "
                       "no rows\n");
    EXPECT_EQ(file_contents(dir / "page.html"), earlier_page);
    EXPECT_EQ(other_files(dir.path(), {"table.csv", "page.html"}), std::vector<std::string>{});

    // Here the run itself succeeds and only the page fails, so the closing line still counts all
    // four rows, rejected ones included.
    run = run_program({"--quiet", "--results", dir / "results.csv", "--summary", dir / "no/such/page.html",
                       dir / "table.csv"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: cannot write summary " + dir / "no/such/page.html" +
                           ": No such file or directory; report and results hold rows 1-4\n");
    const std::string results = file_contents(dir / "results.csv");
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 5) << "the results are complete";

    // A folder that user 65534 may not write.
    ::chmod(dir.path().c_str(), 0755);
    // Mode 0755 lets the other user enter the folder and read the table but create nothing in it,
    // which is why the results go to /dev/null.
    run =
        run_program({"--quiet", "--results", "/dev/null", "--summary", dir / "page.html", dir / "table.csv"},
                    {}, test_support::drop_privileges_in_child);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: cannot write summary " + dir / "page.html" + ": Permission denied; report and results hold rows 1-4\n");
    EXPECT_EQ(file_contents(dir / "page.html"), earlier_page);

    // A file system too small for the page.
    const test_support::SmallFileSystem small_file_system(dir / "small", "4k");
    ASSERT_TRUE(small_file_system.folder_made());
    // Skipping leaves only the checks below undone; those above have already run.
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string& small = small_file_system.path();
    // The earlier page is a few bytes and fits in the 4k; the new one does not fit beside it.
    write_file(small + "/page.html", earlier_page);
    run = run_program(
        {"--quiet", "--results", "/dev/null", "--summary", small + "/page.html", dir / "table.csv"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "tolvane3-batch: cannot write summary " + small + "/page.html: No space left on device; report and results hold rows 1-4\n");
    EXPECT_EQ(file_contents(small + "/page.html"), earlier_page);
    EXPECT_EQ(other_files(small, {"page.html"}), std::vector<std::string>{});
}

TEST(BatchSummaryFile, ReplacesAnEarlierPageWithTheModeOfANewFile) {
    TempDir dir;
    write_file(dir / "table.csv", table);
    write_file(dir / "page.html", earlier_page);
    // The child inherits the mask, so it is set before the run and put back after it, as it
    // belongs to the whole test process. A new file then gets 0666 less 022, which is 0644.
    const mode_t mask = ::umask(022);
    const auto run =
        run_program({"--quiet", "--results", "/dev/null", "--summary", dir / "page.html", dir / "table.csv"});
    ::umask(mask);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(file_contents(dir / "page.html").starts_with("<!DOCTYPE html>"));
    struct stat status {};
    ::stat((dir / "page.html").c_str(), &status);
    // A page that kept the private 0600 mode usual for temporary files would fail here.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(other_files(dir.path(), {"table.csv", "page.html"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolvane
