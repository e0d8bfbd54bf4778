// Memory stays bounded whatever the input: a row past 1 MiB (or past 16384
// cells) is refused as a row and passed over to its end, and an input that
// never ends a line ends the run with a message. The real program runs on
// real files; its peak memory is compared with a run on a small table.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

// What a refused row may leave behind in the program's peak memory. Under
// AddressSanitizer freed blocks wait in its quarantine before they are
// reused, so a refused megabyte row weighs a little more there.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memory_slack_kib = 16 * 1024;
#else
constexpr long memory_slack_kib = 8 * 1024;
#endif

struct MeasuredRun {
    int exit_status = -1;  // -1 when ended by a signal
    std::string err;
    long peak_kib = 0;  // the child's peak resident memory
};

// Runs the program on `input` with the results to `results` and its peak
// memory measured.
MeasuredRun run_measured(const std::string& input, const std::string& results, const TempDir& dir) {
    const std::string err_name = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        const int program = ::open(TOLVANE_BATCH_PROGRAM, O_RDONLY | O_CLOEXEC);
        std::vector<std::string> args{TOLVANE_BATCH_PROGRAM, "--quiet", "--results", results, input};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::fexecve(program, argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    MeasuredRun run;
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = file_contents(err_name);
    run.peak_kib = usage.ru_maxrss;
    return run;
}

constexpr std::string_view header = "chemical,rate,applications,koc,half_life\n";

TEST(BatchLimits, RowsPastTheLimitsAreRefusedAndTheRestGoesOn) {
    TempDir dir;
    write_file(dir / "small.csv", std::string(header) + "a,1,1,100,20\n");
    const MeasuredRun small = run_measured(dir / "small.csv", dir / "small-results.csv", dir);
    ASSERT_EQ(small.exit_status, 0) << small.err;

    // Written piece by piece: the test itself never holds the big rows, so
    // that what the child measures (which starts as a copy of this process)
    // is the program's own memory.
    const std::size_t fifty_mb = 50 * 1000 * 1000;
    const std::string piece_of_x(1000 * 1000, 'x');
    const std::string piece_of_commas(1000 * 1000, ',');
    {
        std::ofstream big(dir / "big.csv", std::ios::binary);
        big << header << "a,1,1,100,20\n";
        big << "long,";  // one 50 MB cell
        for (std::size_t written = 0; written < fifty_mb; written += piece_of_x.size()) big << piece_of_x;
        big << ",1,100,20\n";
        for (std::size_t written = 0; written < fifty_mb; written += piece_of_commas.size()) {
            big << piece_of_commas;  // 50 MB of empty cells
        }
        big << "\n";
        big << "\"quoted\n"
            << std::string(2 * 1024 * 1024, 'q') << "\n,\",1,1,100,20\n";  // past it inside quotes
        big << "b,1,1,100,20\n";
    }
    const MeasuredRun big = run_measured(dir / "big.csv", dir / "results.csv", dir);
    EXPECT_EQ(big.exit_status, 1) << big.err;
    EXPECT_EQ(big.err, "");
    const auto records = batch_testing::csv_records(file_contents(dir / "results.csv"));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1][11], "ok");
    EXPECT_EQ(records[2][11], "a row longer than 1 MiB");
    EXPECT_EQ(records[3][11], "a row of more than 16384 cells");
    EXPECT_EQ(records[4][11], "a row longer than 1 MiB");
    EXPECT_EQ(records[5][0], "5");
    EXPECT_EQ(records[5][1], "b");
    EXPECT_EQ(records[5][11], "ok");
    EXPECT_LE(big.peak_kib, small.peak_kib + memory_slack_kib) << "small run " << small.peak_kib << " KiB";
}

TEST(BatchLimits, AnInputWithoutLineEndsEndsWithAMessage) {
    TempDir dir;
    write_file(dir / "small.csv", std::string(header) + "a,1,1,100,20\n");
    const MeasuredRun small = run_measured(dir / "small.csv", dir / "small-results.csv", dir);
    const MeasuredRun zero = run_measured("/dev/zero", dir / "results.csv", dir);
    EXPECT_EQ(zero.exit_status, 2);
    EXPECT_EQ(zero.err, "tolvane3-batch: /dev/zero: header row: a row longer than 1 MiB\n");
    EXPECT_EQ(file_contents(dir / "results.csv"), "");
    EXPECT_LE(zero.peak_kib, small.peak_kib + memory_slack_kib) << "small run " << small.peak_kib << " KiB";
}

}  // namespace
}  // namespace tolvane
