// Real refusals of the operating system, each ending a child process the way
// the program ends: message, status, and the records written before it kept.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "app/press.h"
#include "app/program_files.h"
#include "platform/clock.h"
#include "platform/file_errors.h"
#include "report/report_writer.h"
#include "tests/platform/child_process.h"
#include "tests/platform/small_file_system.h"
#include "tests/platform/test_files.h"
#include "tests/report/expect_done.h"
#include "tests/report/press_or_end.h"

namespace tolvane {
namespace {

using test_support::expect_done;
using test_support::file_contents;
using test_support::or_end_program;
using test_support::run_in_child;
using test_support::TempDir;
using test_support::trace_and_press_or_end;
using test_support::write_file;

std::string expected_error_output(int error_number, std::string_view message) {
    return "tolvane3 - Fatal Error\ntolvane3 run-time error: severe (" + std::to_string(error_number) +
           "): " + std::string(message) + "\r\n";
}

const std::string trace_record = std::string(11, ' ') + "0" + std::string(11, ' ') + "0\r\n";

// The bytes of the banner, to find where a file may end.
std::string banner_bytes(const TempDir& dir) {
    const std::string path = dir / "banner-only.txt";
    TextRecordFile report;
    expect_done(report.open_append(report_unit, field_text_from(path)));
    expect_done(write_banner(report));
    expect_done(report.close());
    return file_contents(path);
}

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0777);
        ::mkdir((dir / "trace").c_str(), 0777);
        ::chmod((dir / "trace").c_str(), 0777);
        ::mkdir((dir / "locked").c_str(), 0755);
        ::mkdir((dir / "adir").c_str(), 0755);
        write_file(dir / "readonly.txt", "kept\r\n");
        ::chmod((dir / "readonly.txt").c_str(), 0444);
    }

    // A program run that writes its trace record (to a good file), then one
    // accepted press to the report `name`, after `prepare` ran in the child.
    test_support::ChildOutcome press_in_child(
        const std::string& name, const std::function<void()>& prepare = [] {}) {
        return run_in_child([&] {
            if (::chdir(dir.path().c_str()) != 0) _exit(90);
            ::setenv("FORT24", trace_path.c_str(), 1);
            prepare();
            trace_and_press_or_end(field_text_from(name));
            _exit(0);
        });
    }

    TempDir dir;
    std::string trace_path = dir / "trace/fort.24";
};

TEST_F(FileFaults, RefusedReportOpensAndWritesEndTheProgram) {
    const std::string long_name(256, 'n');
    struct Case {
        std::string name;
        bool ordinary_user;
        int error_number;
        std::string message;
    };
    const Case cases[] = {
        {"/dev/full", false, 38, "error during write, unit 10, file /dev/full"},
        {"missing/out.txt", false, 29, "file not found, unit 10, file " + dir / "missing/out.txt"},
        {"adir", false, 9, "permission to access file denied, unit 10, file " + dir / "adir"},
        {"locked/out.txt", true, 9,
         "permission to access file denied, unit 10, file " + dir / "locked/out.txt"},
        {"readonly.txt", true, 47, "write to READONLY file, unit 10, file " + dir / "readonly.txt"},
        {"readonly.txt", false, 47, "write to READONLY file, unit 10, file " + dir / "readonly.txt"},
        {long_name, false, 43, "file name specification error, unit 10, file " + long_name},
        // As the dialog delivers a name with characters Windows-1252 lacks.
        {"??_\xE9.txt", false, 43, "file name specification error, unit 10, file " + dir / "??_\u00E9.txt"},
        {"out*.txt", false, 43, "file name specification error, unit 10, file " + dir / "out*.txt"},
        // Opens (for reading only) although it cannot seek to its end.
        {"/proc/version", false, 47, "write to READONLY file, unit 10, file /proc/version"},
        {"\x81.txt", false, 43, "file name specification error, unit 10, file " + dir / "?.txt"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(trace_path);
        const auto outcome = press_in_child(c.name, [&] {
            if (c.ordinary_user) test_support::drop_privileges_in_child();
        });
        EXPECT_TRUE(outcome.exited) << c.name;
        EXPECT_EQ(outcome.status, c.error_number) << c.name;
        EXPECT_EQ(outcome.error_output, expected_error_output(c.error_number, c.message));
        EXPECT_EQ(file_contents(trace_path), trace_record) << c.name;
    }
    EXPECT_EQ(file_contents(dir / "readonly.txt"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "locked/out.txt"));
    for (const char* refused : {"??_\u00E9.txt", "out*.txt", "?.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(dir / refused)) << refused;
    }
}

TEST_F(FileFaults, AFullFileKeepsTheRecordsWrittenBeforeIt) {
    const std::string banner = banner_bytes(dir);
    const std::string path = dir / "limited.txt";
    // The file may grow to the end of the banner, or five bytes further: then
    // the next record is written in part (a short write), and the attempt to
    // write its rest is refused, as on a disk that fills up. Either way the
    // file ends on the banner's last whole record.
    for (const std::size_t room : {std::size_t{0}, std::size_t{5}}) {
        std::filesystem::remove(path);
        // SIGXFSZ keeps its default disposition: the file layer must turn the
        // limit into a refused write.
        const auto outcome = press_in_child(path, [&] {
            const rlimit limit{banner.size() + room, banner.size() + room};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(outcome.status, 38);
        EXPECT_EQ(outcome.error_output,
                  expected_error_output(38, "error during write, unit 10, file " + path));
        EXPECT_EQ(file_contents(path), banner) << room;
        EXPECT_EQ(file_contents(trace_path), trace_record);
    }
}

// A real file system that fills up mid-block: the file keeps only whole
// records, each one a line that a press writes, so a later press would start
// on a line of its own.
TEST_F(FileFaults, AFullDiskLeavesOnlyWholeRecords) {
    const test_support::SmallFileSystem small_file_system(dir / "small", "4k");
    ASSERT_TRUE(small_file_system.folder_made());
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string& small = small_file_system.path();

    const std::string path = small + "/report.txt";
    const auto outcome = run_in_child([&] {
        ::alarm(20);
        for (int press = 0; press < 100; ++press) {
            TextRecordFile report;
            or_end_program(report.open_append(report_unit, field_text_from(path)));
            if (press == 0) or_end_program(write_banner(report));
            const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};
            or_end_program(write_run_block(report, local_time_now(), field_text_from("compound A"), inputs,
                                           compute_screening(inputs)));
            or_end_program(report.close());
        }
    });
    EXPECT_EQ(outcome.status, 38);
    EXPECT_EQ(outcome.error_output, expected_error_output(38, "error during write, unit 10, file " + path));

    // Every line of the full file is a whole line of a one-press report.
    const std::string one_press_path = dir / "one-press.txt";
    press_in_child(one_press_path);
    std::set<std::string> whole_lines;
    std::size_t time_line_size = 0;
    const std::string one_press = file_contents(one_press_path);
    for (std::size_t at = 0, end; (end = one_press.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = one_press.substr(at, end - at);
        if (line.starts_with(" time is ")) time_line_size = line.size();
        whole_lines.insert(line);
    }
    const std::string full = file_contents(path);
    ASSERT_GT(full.size(), banner_bytes(dir).size());
    EXPECT_TRUE(full.ends_with("\r\n"));
    std::size_t at = 0;
    for (std::size_t end; (end = full.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = full.substr(at, end - at);
        if (line.starts_with(" time is ")) {
            EXPECT_EQ(line.size(), time_line_size);
        } else {
            EXPECT_TRUE(whole_lines.contains(line)) << "torn line: " << line;
        }
    }
    EXPECT_EQ(at, full.size());
}

TEST_F(FileFaults, AFileHeldByAnotherProgramOfOursCannotBeOpened) {
    const std::string path = dir / "held.txt";
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        TextRecordFile report;
        expect_done(report.open_append(report_unit, field_text_from(path)));
        expect_done(write_banner(report));
        char byte = 1;
        (void)::write(ready[1], &byte, 1);
        (void)::read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const auto outcome = press_in_child(path);
    EXPECT_EQ(outcome.status, 30);
    EXPECT_EQ(outcome.error_output, expected_error_output(30, "open failure, unit 10, file " + path));
    EXPECT_EQ(file_contents(trace_path), trace_record);

    (void)::write(release[1], &byte, 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(file_contents(path), banner_bytes(dir));
    // Once the holder has ended, the press goes through.
    EXPECT_EQ(press_in_child(path).status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// A named pipe as the report: without a reader the open is refused; with a
// reader that never reads, the write that finds the pipe full fails instead of
// waiting for ever; with a reader, the records go through. The alarm ends a
// child that hangs, so the test itself always ends.
TEST_F(FileFaults, APipeAsReportNeverHoldsTheProgram) {
    const std::string pipe_path = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe_path.c_str(), 0666), 0);
    const auto press_until_refused = [&] {
        ::alarm(20);
        for (int press = 0; press < 1000; ++press) {
            TextRecordFile report;
            or_end_program(report.open_append(report_unit, field_text_from(pipe_path)));
            or_end_program(write_banner(report));
            or_end_program(report.close());
        }
    };

    const auto unread = press_in_child(pipe_path, [] { ::alarm(20); });
    EXPECT_TRUE(unread.exited);
    EXPECT_EQ(unread.status, 42);
    EXPECT_EQ(unread.error_output, expected_error_output(42, "no such device, unit 10, file " + pipe_path));

    const int idle_reader = ::open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(idle_reader, 0);
    const auto stalled = run_in_child(press_until_refused);
    ::close(idle_reader);
    EXPECT_TRUE(stalled.exited);
    EXPECT_EQ(stalled.status, 38);
    EXPECT_EQ(stalled.error_output,
              expected_error_output(38, "error during write, unit 10, file " + pipe_path));

    // The reader holds the pipe open before the press, and copies until the
    // press has written and gone.
    const std::string copy_path = dir / "copied.txt";
    const int read_end = ::open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(read_end, 0);
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::alarm(20);
        const int out = ::open(copy_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buffer[4096];
        bool copied = false;
        for (;;) {
            const ssize_t n = ::read(read_end, buffer, sizeof buffer);
            if (n > 0) {
                (void)::write(out, buffer, static_cast<std::size_t>(n));
                copied = true;
            } else if (n == 0 && copied) {
                _exit(0);
            } else {
                ::usleep(1000);  // no writer yet, or nothing written yet
            }
        }
    }
    ::close(read_end);
    const auto read_through = press_in_child(pipe_path, [] { ::alarm(20); });
    int reader_status = 0;
    ::waitpid(reader, &reader_status, 0);
    EXPECT_EQ(read_through.status, 0);
    EXPECT_TRUE(WIFEXITED(reader_status));
    EXPECT_TRUE(file_contents(copy_path).starts_with(banner_bytes(dir) + " Tolvane version 2.3\r\n"));
}

TEST_F(FileFaults, RefusedRunTraceEndsTheProgramAtTheFirstPress) {
    struct Case {
        std::string variable;  // FORT24, or empty for fort.24 in the working folder
        std::string folder;
        bool ordinary_user;
        int error_number;
        std::string message;
    };
    const Case cases[] = {
        {"", dir / "locked", true, 9,
         "permission to access file denied, unit 24, file " + dir / "locked/fort.24"},
        {dir / "readonly.txt", dir.path(), true, 47,
         "write to READONLY file, unit 24, file " + dir / "readonly.txt"},
        {dir / "readonly.txt", dir.path(), false, 47,
         "write to READONLY file, unit 24, file " + dir / "readonly.txt"},
        {dir / "missing/trace.txt", dir.path(), false, 29,
         "file not found, unit 24, file " + dir / "missing/trace.txt"},
        {"   ", dir.path(), false, 43, "file name specification error, unit 24, file "},
        // Longer than a name may be: refused, not cut to another name.
        {dir / std::string(257 - dir.path().size() - 1, 't'), dir.path(), false, 43,
         "file name specification error, unit 24, file " +
             dir / std::string(257 - dir.path().size() - 1, 't')},
        {dir / "\u6F22\u5B57_\u00E9.txt", dir.path(), false, 43,
         "file name specification error, unit 24, file " + dir / "\u6F22\u5B57_\u00E9.txt"},
    };
    for (const Case& c : cases) {
        const auto outcome = run_in_child([&] {
            ::unsetenv("FORT24");
            if (!c.variable.empty()) ::setenv("FORT24", c.variable.c_str(), 1);
            if (::chdir(c.folder.c_str()) != 0) _exit(90);
            if (c.ordinary_user) test_support::drop_privileges_in_child();
            TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
            or_end_program(trace.write_text_record({1, 5}));
            _exit(0);
        });
        EXPECT_EQ(outcome.status, c.error_number) << c.message;
        EXPECT_EQ(outcome.error_output, expected_error_output(c.error_number, c.message));
    }
    EXPECT_EQ(file_contents(dir / "readonly.txt"), "kept\r\n");
}

// A press of the dialog (append_press: banner and run block as one) that the
// system refuses part way leaves the report as it was before the press:
// every earlier run block stays whole and the refused one is gone.
void presses_until_refused(const std::string& path) {
    ::alarm(20);
    for (int press = 0; press < 200; ++press) {
        TextRecordFile report;
        or_end_program(report.open_append(report_unit, field_text_from(path)));
        const ScreeningInputs inputs{1.5f, 2.0f, press % 3 == 0 ? 12000.0f : 250.0f, 45.5f};
        or_end_program(append_press(report, press == 0, local_time_now(), field_text_from("compound A"),
                                    inputs, compute_screening(inputs)));
        or_end_program(report.close());
    }
}

// Whole run blocks after the banner: the line counts of a one-press report.
void expect_whole_run_blocks(const std::string& report) {
    ASSERT_TRUE(report.empty() || report.ends_with("\r\n"));
    std::size_t lines = 0;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2))
        ++lines;
    std::size_t blocks = 0;
    for (std::size_t at = report.find(" Tolvane version 2.3\r\n"); at != std::string::npos;
         at = report.find(" Tolvane version 2.3\r\n", at + 1)) {
        ++blocks;
    }
    std::size_t long_blocks = 0;
    for (std::size_t at = report.find(" by TOLVANE.\r\n"); at != std::string::npos;
         at = report.find(" by TOLVANE.\r\n", at + 1)) {
        ++long_blocks;
    }
    EXPECT_EQ(lines, blocks == 0 ? 0 : 8 + 12 * blocks + 5 * long_blocks) << report.size();
    EXPECT_TRUE(report.empty() || report.ends_with("****\r\n \r\n"))
        << report.substr(report.size() > 80 ? report.size() - 80 : 0);
}

TEST_F(FileFaults, ARefusedPressIsCutBackToWhereItBegan) {
    for (const std::size_t limit :
         {std::size_t{100}, std::size_t{700}, std::size_t{2000}, std::size_t{5000}}) {
        const std::string path = dir / ("limited-" + std::to_string(limit) + ".txt");
        const auto outcome = run_in_child([&] {
            // SIGXFSZ at its default disposition: the program must not die of it.
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            presses_until_refused(path);
        });
        EXPECT_TRUE(outcome.exited) << limit;
        EXPECT_EQ(outcome.status, 38) << limit;
        EXPECT_EQ(outcome.error_output,
                  expected_error_output(38, "error during write, unit 10, file " + path));
        expect_whole_run_blocks(file_contents(path));
    }

    const test_support::SmallFileSystem small_file_system(dir / "small", "4k");
    ASSERT_TRUE(small_file_system.folder_made());
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string& small = small_file_system.path();
    const std::string path = small + "/report.txt";
    const auto outcome = run_in_child([&] { presses_until_refused(path); });
    EXPECT_EQ(outcome.status, 38);
    const std::string full = file_contents(path);
    EXPECT_GT(full.size(), 1000u);
    expect_whole_run_blocks(full);
}

// A file of /sys or /proc that no one may write is a read-only file (47),
// not a refused name or access.
TEST_F(FileFaults, ReadOnlyKernelFilesAreReadOnly) {
    for (const char* name :
         {"/sys/kernel/osrelease", "/sys/kernel/address_bits", "/proc/sys/kernel/osrelease"}) {
        if (::access(name, F_OK) != 0) continue;
        const auto outcome = press_in_child(name);
        EXPECT_EQ(outcome.status, 47) << name;
        EXPECT_EQ(outcome.error_output,
                  expected_error_output(47, std::string("write to READONLY file, unit 10, file ") + name));
    }
}

// In a folder that everyone may write, with the sticky bit, a report or
// trace link planted by user 65534 is not followed by the program run as
// root (9), whatever the kernel's own protection; the file it points to
// stays as it was, and no file is created where it points.
TEST_F(FileFaults, APlantedLinkIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
    const std::string shared = dir / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir / "victim.txt";
    write_file(victim, "precious\r\n");
    const std::string nowhere = dir / "created-by-link.txt";
    const auto planted = run_in_child([&] {
        test_support::drop_privileges_in_child();
        if (::symlink(victim.c_str(), (shared + "/tolvane_output.txt").c_str()) != 0) _exit(1);
        if (::symlink(victim.c_str(), (shared + "/fort.24").c_str()) != 0) _exit(1);
        if (::symlink(nowhere.c_str(), (shared + "/new.txt").c_str()) != 0) _exit(1);
    });
    ASSERT_EQ(planted.status, 0);
    for (const std::string name : {"tolvane_output.txt", "new.txt"}) {
        const auto outcome = press_in_child(shared + "/" + name);
        EXPECT_EQ(outcome.status, 9) << name;
        EXPECT_EQ(outcome.error_output,
                  expected_error_output(
                      9, "permission to access file denied, unit 10, file " + shared + "/" + name));
    }
    const auto trace = run_in_child([&] {
        ::unsetenv("FORT24");
        if (::chdir(shared.c_str()) != 0) _exit(90);
        TextRecordFile run_trace = TextRecordFile::unconnected(run_trace_unit);
        or_end_program(run_trace.write_text_record({1, 5}));
    });
    EXPECT_EQ(trace.status, 9);
    EXPECT_EQ(
        trace.error_output,
        expected_error_output(9, "permission to access file denied, unit 24, file " + shared + "/fort.24"));
    EXPECT_EQ(file_contents(victim), "precious\r\n");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace tolvane
