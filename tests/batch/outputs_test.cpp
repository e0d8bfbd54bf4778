// The files a batch run may write: never its input, never one output over
// the other, never a closed standard stream's place, never through a link
// that another user planted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/batch/outputs_agree.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

const std::string table = "chemical,rate,applications,koc,half_life\ncompound A,1.5,2,250,45.5\n";

std::string results_to_input_path;
void results_to_input() {
    const int input = ::open(results_to_input_path.c_str(), O_WRONLY | O_APPEND);
    ::dup2(input, STDOUT_FILENO);
    ::close(input);
}

TEST(BatchOutputs, TheThreeFilesMustDiffer) {
    TempDir dir;
    const std::string input = dir / "in.csv";
    const std::string link = dir / "link.csv";
    const std::string other = dir / "other.txt";
    ASSERT_EQ(::symlink(input.c_str(), link.c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--results", input, input}, "results " + input + " is the same file as the input " + input},
        {{"--report", input, input}, "report " + input + " is the same file as the input " + input},
        {{"--report", link, input}, "report " + link + " is the same file as the input " + input},
        {{"--report", "in.csv", input}, "report in.csv is the same file as the input " + input},
        {{"--report", other, "--results", other, input},
         "results " + other + " is the same file as the report " + other},
        {{"--results", "-", input}, "results standard output is the same file as the input " + input},
    };
    for (const Case& c : cases) {
        write_file(input, table);
        std::filesystem::remove(other);
        results_to_input_path = input;
        test_support::InDirectory inside(dir.path());
        const auto run = run_program(
            c.args, "", c.args[0] == "--results" && c.args[1] == "-" ? results_to_input : nullptr);
        EXPECT_EQ(run.exit_status, 2) << c.line;
        EXPECT_EQ(run.err, "tolvane3-batch: " + c.line + ": nothing written\n");
        EXPECT_EQ(file_contents(input), table) << c.line;
        EXPECT_FALSE(std::filesystem::exists(other)) << c.line;
    }
}

void close_standard_output() { ::close(STDOUT_FILENO); }

// With standard output closed the report cannot take its place, and the
// results it would have received go nowhere.
TEST(BatchOutputs, AClosedStandardOutputIsNoPlaceForAFile) {
    TempDir dir;
    const std::string report = dir / "report.txt";
    const auto run = run_program({"--report", report, "-"}, table, close_standard_output);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string written = file_contents(report);
    EXPECT_EQ(written.find("row,chemical"), std::string::npos);
    EXPECT_EQ(batch_testing::run_block_chemicals(written), std::vector<std::string>{"compound A"});
}

// A link planted by user 65534 in a folder that everyone may write, with the
// sticky bit, is not followed by a run as root, whatever the kernel's own
// protection: the file it points to stays as it was.
TEST(BatchOutputs, APlantedLinkIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
    TempDir dir;
    const std::string shared = dir / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir / "victim.txt";
    write_file(victim, "precious\r\n");
    const auto planted = test_support::run_in_child([&] {
        test_support::drop_privileges_in_child();
        if (::symlink(victim.c_str(), (shared + "/report.txt").c_str()) != 0) _exit(1);
        if (::symlink(victim.c_str(), (shared + "/results.csv").c_str()) != 0) _exit(1);
    });
    ASSERT_EQ(planted.status, 0);
    const auto as_report = run_program({"--report", shared + "/report.txt", "-"}, table);
    EXPECT_EQ(as_report.exit_status, 2);
    EXPECT_EQ(as_report.err,
              "tolvane3-batch: report severe (9): permission to access file denied, unit 10, file " + shared +
                  "/report.txt\n");
    const auto as_results = run_program({"--results", shared + "/results.csv", "-"}, table);
    EXPECT_EQ(as_results.exit_status, 2);
    EXPECT_EQ(as_results.err,
              "tolvane3-batch: cannot write results " + shared + "/results.csv: Permission denied\n");
    EXPECT_EQ(file_contents(victim), "precious\r\n");

    // A link of the user's own in the same folder is followed.
    const std::string own = shared + "/own.txt";
    ASSERT_EQ(::symlink((dir / "mine.txt").c_str(), own.c_str()), 0);
    EXPECT_EQ(run_program({"--report", own, "-"}, table).exit_status, 0);
    EXPECT_EQ(batch_testing::run_block_chemicals(file_contents(dir / "mine.txt")),
              std::vector<std::string>{"compound A"});
}

void as_unprivileged_user() { test_support::drop_privileges_in_child(); }

// Another user's file that this user may only read: one line with 47.
TEST(BatchOutputs, AReportThatThisUserMayOnlyRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as user 65534";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string report = dir / "report.txt";
    write_file(report, "kept\r\n");
    ::chmod(report.c_str(), 0644);
    const auto run =
        run_program({"--report", report, "--results", "/dev/null", "-"}, table, as_unprivileged_user);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "tolvane3-batch: report severe (47): write to READONLY file, unit 10, file " + report +
                           "; report and results hold no rows\n");
    EXPECT_EQ(file_contents(report), "kept\r\n");
}

}  // namespace
}  // namespace tolvane
