// The progress display: redrawn on a real pseudo-terminal, absent on a pipe
// and with --quiet.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <cstdlib>
#include <string_view>

#include "batch/progress.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using tolvane::test_support::TempDir;

int count_of(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Gives data rows without a header, numbered from `from`, so later bursts can continue the same
// table: rows(2001, 2000) yields compounds 2001 to 4000.
std::string rows(int from, int count) {
    std::string csv;
    for (int i = from; i < from + count; ++i) csv += "compound " + std::to_string(i) + ",1.5,2,250,45.5\n";
    return csv;
}

// A write to a pipe may take only part of the text, so the loop drops what was taken and offers
// the rest; it gives up at the first write that takes nothing or fails.
void write_text(int handle, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(handle, rest.data(), rest.size());
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

struct SlowRun {
    std::string err;  // what reached standard error
    // Wall time from just before the fork until the child is reaped, so it includes the pauses
    // between bursts.
    double seconds = 0;
    int exit_status = -1;
};

// Feeds 6000 rows through a pipe in three bursts a little apart, with the
// program's standard error on a pseudo-terminal or on a pipe.
SlowRun run_slowly(bool on_terminal, std::vector<std::string> args) {
    TempDir dir;
    const std::string results = dir / "results.csv";
    int input[2];
    int err_pipe[2] = {-1, -1};
    EXPECT_EQ(::pipe(input), 0);
    if (!on_terminal) {
        EXPECT_EQ(::pipe(err_pipe), 0);
    }
    int terminal = -1;
    const auto start = std::chrono::steady_clock::now();
    // forkpty makes the terminal the child's standard input, output and error. The child then
    // replaces only its input with the pipe, which leaves its error output on the terminal.
    const pid_t pid = on_terminal ? ::forkpty(&terminal, nullptr, nullptr, nullptr) : ::fork();
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        if (!on_terminal) ::dup2(err_pipe[1], STDERR_FILENO);
        ::close(input[0]);
        ::close(input[1]);
        std::vector<char*> argv{const_cast<char*>(TOLVANE_BATCH_PROGRAM)};
        // Must come before the pointers are taken: growing `args` afterwards could move the
        // strings and leave `argv` dangling.
        args.insert(args.end(), {"--results", results, "-"});
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(TOLVANE_BATCH_PROGRAM, argv.data());
        _exit(127);
    }
    ::close(input[0]);
    // While the parent holds this write end, the read loop below would never see the end of the
    // pipe.
    if (!on_terminal) ::close(err_pipe[1]);
    write_text(input[1], "chemical,rate,applications,koc,half_life\n" + rows(1, 2000));
    // Bursts 1 and 2 start at rows 2001 and 4001. Their two pauses keep the program running for at
    // least 1.2 s, long enough for a redraw.
    for (int burst = 1; burst < 3; ++burst) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        write_text(input[1], rows(1 + burst * 2000, 2000));
    }
    ::close(input[1]);
    SlowRun run;
    const int from = on_terminal ? terminal : err_pipe[0];
    char buffer[4096];
    // A pipe ends with 0, but a Linux terminal whose other side has closed fails with EIO; testing
    // for more than 0 ends the loop in both cases.
    ssize_t n;
    while ((n = ::read(from, buffer, sizeof buffer)) > 0) run.err.append(buffer, static_cast<std::size_t>(n));
    ::close(from);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

TEST(BatchProgress, RedrawnOnATerminalAtMostFourTimesASecond) {
    const SlowRun run = run_slowly(true, {});
    EXPECT_EQ(run.exit_status, 0);
    const int drawings = count_of(run.err, " rows/s");
    EXPECT_GE(drawings, 1) << run.err;
    // The extra one allows for a drawing at the very start: a run of 1.3 s may draw 5 + 1 = 6
    // times.
    EXPECT_LE(drawings, static_cast<int>(run.seconds * 4) + 1) << run.err;
    EXPECT_NE(run.err.find("\r"), std::string::npos);
    // Wiped before the summary, which stands alone on its line (the terminal
    // turns its line feed into CR LF).
    const std::size_t summary =
        run.err.find("\r\x1b[Ktolvane3-batch: 6000 rows read, 6000 screened, 0 rejected in ");
    EXPECT_NE(summary, std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(" s\r\n")) << run.err;
}

TEST(BatchProgress, NoneOnAPipeOnlyTheSummary) {
    const SlowRun run = run_slowly(false, {});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.err.starts_with("tolvane3-batch: 6000 rows read, 6000 screened, 0 rejected in "))
        << run.err;
    EXPECT_EQ(count_of(run.err, "\n"), 1) << run.err;
    EXPECT_EQ(run.err.find("\r"), std::string::npos);
}

TEST(BatchProgress, NothingWithQuietEvenOnATerminal) {
    const SlowRun run = run_slowly(true, {"--quiet"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(BatchProgress, TimeLeftFromTheInputSize) {
    // 250 of 1000 bytes took 2 s, so the other 750 need 6 s at 125 bytes/s.
    EXPECT_EQ(progress_line(1000, 2.0, 250, 1000), "1000 rows, 500 rows/s, 6.0 s left");
    // Here 9900 bytes remain at 50 bytes/s, and the longer time is shown without a decimal.
    EXPECT_EQ(progress_line(1000, 2.0, 100, 10000), "1000 rows, 500 rows/s, 198 s left");
    EXPECT_EQ(progress_line(1000, 2.0, 250, 0), "1000 rows, 500 rows/s");  // a pipe: size unknown
    // 0.25 is exact in binary, so one decimal is a tie that rounds to the even digit, 0.2.
    EXPECT_EQ(summary_line(10, 8, 2, 0.25),
              "tolvane3-batch: 10 rows read, 8 screened, 2 rejected in 0.2 s\n");
}

}  // namespace
}  // namespace tolvane
