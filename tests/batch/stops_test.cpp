// Every way a batch run can stop early, each from its real condition: the
// report keeps whole run blocks, the results hold exactly the rows whose
// blocks are in it, and one line tells what stopped the run and which rows
// are in.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/batch/outputs_agree.h"
#include "tests/platform/small_file_system.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::expect_outputs_agree;
using batch_testing::run_program;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

// Rows of both kinds: every seventh is rejected, every fifth lies beyond the
// regression (a longer block).
std::string table(int rows) {
    std::string csv = "chemical,rate,applications,koc,half_life\n";
    for (int i = 1; i <= rows; ++i) {
        const char* koc = i % 7 == 0 ? "x" : i % 5 == 0 ? "12000" : "250";
        csv += "compound " + std::to_string(i) + ",1.5,2," + koc + ",45.5\n";
    }
    return csv;
}

// The rows that the closing line says the outputs hold: "...hold rows 1-N"
// or "...hold no rows".
std::size_t rows_told(const std::string& line) {
    const std::size_t at = line.rfind("hold rows 1-");
    if (at == std::string::npos) {
        EXPECT_TRUE(line.ends_with("hold no rows\n")) << line;
        return 0;
    }
    return std::stoul(line.substr(at + 12));
}

std::size_t limit;
void limit_file_size() {
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
}

// Neither the test nor the child ignores SIGXFSZ: the program must.
TEST(BatchStops, FileSizeLimitAtSeveralSizes) {
    const std::string input = table(3000);
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3000}, std::size_t{70000},
                                   std::size_t{150000}, std::size_t{400000}}) {
        TempDir dir;
        const std::string report = dir / "report.txt";
        const std::string results = dir / "results.csv";
        limit = size;
        const auto run = run_program({"--report", report, "--results", results, "-"}, input, limit_file_size);
        EXPECT_EQ(run.exit_status, 2) << size;
        EXPECT_TRUE(run.err.find("(38): error during write") != std::string::npos ||
                    run.err.find("cannot write results " + results + ": File too large") != std::string::npos)
            << run.err;
        const std::size_t rows = expect_outputs_agree("", file_contents(report), file_contents(results));
        EXPECT_EQ(rows_told(run.err), rows) << size;
    }
}

TEST(BatchStops, FullFileSystem) {
    TempDir dir;
    const test_support::SmallFileSystem small_file_system(dir / "small", "300k");
    ASSERT_TRUE(small_file_system.folder_made());
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string& small = small_file_system.path();
    const std::string report = small + "/report.txt";
    const std::string results = small + "/results.csv";
    const auto run = run_program({"--report", report, "--results", results, "-"}, table(3000));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(run.err.find("No space left on device") != std::string::npos ||
                run.err.find("(38): error during write") != std::string::npos)
        << run.err;
    const std::size_t rows = expect_outputs_agree("", file_contents(report), file_contents(results));
    EXPECT_EQ(rows_told(run.err), rows);
    EXPECT_GT(rows, 0u);
}

// Only the results fill their file system, after several blocks of them
// went out: the report, elsewhere, is taken back to the row where the
// results end, however many of its blocks were written after that row.
TEST(BatchStops, FullFileSystemUnderTheResultsOnly) {
    TempDir dir;
    const test_support::SmallFileSystem small_file_system(dir / "small", "300k");
    ASSERT_TRUE(small_file_system.folder_made());
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string report = dir / "report.txt";
    const std::string results = small_file_system.path() + "/results.csv";
    write_file(report, "kept\r\n");
    const auto run = run_program({"--report", report, "--results", results, "-"}, table(20000));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(run.err.starts_with("tolvane3-batch: cannot write results " + results +
                                    ": No space left on device; report and results hold rows 1-"))
        << run.err;
    const std::size_t rows = expect_outputs_agree("kept\r\n", file_contents(report), file_contents(results));
    EXPECT_EQ(rows_told(run.err), rows);
    EXPECT_GT(rows, 1000u);
}

// The program started with its outputs where the test says; its exit status,
// or 128 plus the signal that ended it.
struct Started {
    pid_t pid = -1;
};

Started start_program(const std::vector<std::string>& args, int input, int output, int error) {
    const int program = ::open(TOLVANE_BATCH_PROGRAM, O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(error, STDERR_FILENO);
        batch_testing::exec_program(program, args);
    }
    ::close(program);
    return {pid};
}

int status_of(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// SIGINT, SIGTERM and SIGHUP at random moments of a long run: the run stops
// at a row boundary with 128 plus the signal, its outputs in step.
TEST(BatchStops, StopSignalsAtRandomMoments) {
    TempDir dir;
    const std::string input = dir / "input.csv";
    write_file(input, table(60000));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay_us(0, 400000);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string report = dir / "report.txt";
            const std::string results = dir / "results.csv";
            const std::string error_path = dir / "error.txt";
            write_file(report, "kept\r\n");
            std::filesystem::remove(results);  // its heading tells that the program has started
            const int error = ::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null_input = ::open("/dev/null", O_RDONLY);
            const Started started =
                start_program({"--report", report, "--results", results, input}, null_input, error, error);
            ::close(error);
            ::close(null_input);
            // From the results' heading on, the program has taken over the
            // signals; before that a signal ends it as any program.
            for (int wait = 0; wait < 10000 && file_contents(results).empty(); ++wait) ::usleep(1000);
            ::usleep(static_cast<useconds_t>(delay_us(random)));
            ::kill(started.pid, signal_number);
            const int status = status_of(started.pid);
            const std::string told = file_contents(error_path);
            const std::size_t rows =
                expect_outputs_agree("kept\r\n", file_contents(report), file_contents(results));
            if (status == 1) {
                // The run had ended before the signal came.
                EXPECT_EQ(rows, 60000u);
                continue;
            }
            EXPECT_EQ(status, 128 + signal_number) << told;
            const std::string name = signal_number == SIGINT    ? "SIGINT"
                                     : signal_number == SIGTERM ? "SIGTERM"
                                                                : "SIGHUP";
            EXPECT_EQ(told, "tolvane3-batch: interrupted by " + name + " after row " + std::to_string(rows) +
                                ": report and results hold rows 1-" + std::to_string(rows) + "\n")
                << "status " << status;
        }
    }
}

// A request to stop while the input waits, a pipe that stays open with no
// more rows: whichever thread waits on it, the run stops there and then,
// with the rows read before in both outputs.
TEST(BatchStops, StopWhileTheInputWaits) {
    TempDir dir;
    for (const char* jobs : {"1", "2", "4"}) {
        const std::string report = dir / "report.txt";
        const std::string results = dir / "results.csv";
        const std::string error_path = dir / "error.txt";
        std::filesystem::remove(report);
        std::filesystem::remove(results);
        int input[2];
        ASSERT_EQ(::pipe(input), 0);
        const int error = ::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const Started started = start_program({"--jobs", jobs, "--report", report, "--results", results, "-"},
                                              input[0], error, error);
        ::close(error);
        ::close(input[0]);
        const std::string rows = table(10);
        ASSERT_EQ(::write(input[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        // The results' heading tells that the header was read; the rows
        // after it wait in the chunk being filled.
        for (int wait = 0; wait < 10000 && file_contents(results).empty(); ++wait) ::usleep(1000);
        ::usleep(200000);
        ::kill(started.pid, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        for (int wait = 0; wait < 5000 && ended == 0; ++wait) {
            ended = ::waitpid(started.pid, &status, WNOHANG);
            if (ended == 0) ::usleep(1000);
        }
        if (ended == 0) {
            ::kill(started.pid, SIGKILL);
            ::waitpid(started.pid, &status, 0);
        }
        ::close(input[1]);
        ASSERT_NE(ended, 0) << "still waiting 5 s after SIGTERM with --jobs " << jobs;
        ASSERT_TRUE(WIFEXITED(status)) << jobs;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << jobs;
        EXPECT_EQ(file_contents(error_path),
                  "tolvane3-batch: interrupted by SIGTERM after row 10: report and results hold rows 1-10\n")
            << jobs;
        EXPECT_EQ(expect_outputs_agree("", file_contents(report), file_contents(results)), 10u) << jobs;
    }
}

// The results through a pipe whose reader leaves after the first line (as
// `| head -1`): an ordinary write error, never death by SIGPIPE, and the
// report holds the blocks of the rows written before it.
TEST(BatchStops, ResultsReaderThatLeaves) {
    TempDir dir;
    const std::string input = dir / "input.csv";
    const std::string report = dir / "report.txt";
    const std::string error_path = dir / "error.txt";
    write_file(input, table(20000));
    int pipe_ends[2];
    // Close-on-exec, so that the program does not hold the read end itself.
    ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
    const int error = ::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_input = ::open("/dev/null", O_RDONLY);
    const Started started = start_program({"--report", report, input}, null_input, pipe_ends[1], error);
    ::close(pipe_ends[1]);
    ::close(error);
    ::close(null_input);
    std::string first_line;
    char c;
    while (::read(pipe_ends[0], &c, 1) == 1 && c != '\n') first_line += c;
    ::close(pipe_ends[0]);
    EXPECT_TRUE(first_line.starts_with("row,chemical,")) << first_line;
    EXPECT_EQ(status_of(started.pid), 2);
    const std::string told = file_contents(error_path);
    EXPECT_TRUE(
        told.starts_with("tolvane3-batch: cannot write results standard output: Broken pipe; report "
                         "and results hold "))
        << told;
    // The results are gone with the pipe; the report holds exactly the
    // accepted rows among those told.
    const std::size_t rows = rows_told(told);
    std::string results = "row,chemical,status\n";
    for (std::size_t row = 1; row <= rows; ++row) {
        results += std::to_string(row) + ",compound " + std::to_string(row) + "," +
                   (row % 7 == 0 ? "no" : "ok") + "\n";
    }
    expect_outputs_agree("", file_contents(report), results);
}

// A named pipe as results or report: with no reader the run ends at once
// with one line, never waiting (the alarm would end a child that waits).
void bounded() { ::alarm(10); }

TEST(BatchStops, PipeWithoutReaderIsRefused) {
    TempDir dir;
    const std::string pipe_path = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe_path.c_str(), 0666), 0);
    const auto as_results = run_program({"--results", pipe_path, "-"}, table(3), bounded);
    EXPECT_EQ(as_results.exit_status, 2);
    EXPECT_EQ(as_results.err,
              "tolvane3-batch: cannot write results " + pipe_path + ": No such device or address\n");
    const auto as_report = run_program({"--report", pipe_path, "-"}, table(3), bounded);
    EXPECT_EQ(as_report.exit_status, 2);
    EXPECT_EQ(as_report.err,
              "tolvane3-batch: report severe (42): no such device, unit 10, file " + pipe_path + "\n");
}

}  // namespace
}  // namespace tolvane
