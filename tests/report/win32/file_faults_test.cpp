// Real refusals of Windows (under Wine in our tests), each ending a program
// run of the press probe the way the program ends: the message, the whole
// exit code C0000000 hex plus the error number as GetExitCodeProcess reads it,
// and the records written before the refusal kept.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using test_support::file_contents;
using test_support::native;
using test_support::TempDir;
using test_support::write_file;

struct ProbeOutcome {
    DWORD exit_code = 0;
    std::string error_output;
};

std::string probe_path() {
    // The probe is looked for in the folder of the running test executable, so the tests do not
    // depend on the directory they are started from.
    char own[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, own, sizeof own);
    return (fs::path(std::string(own, length)).parent_path() / TOLVANE_PRESS_PROBE).string();
}

// The first line ends in a bare line feed and the second in CR LF; the comparison is byte for
// byte, so the difference matters.
std::string expected_error_output(int error_number, const std::string& message) {
    return "tolvane3 - Fatal Error\ntolvane3 run-time error: severe (" + std::to_string(error_number) +
           "): " + message + "\r\n";
}

// The press writes two zeros as free-form integers, each right-justified in 12 columns.
const std::string trace_record = std::string(11, ' ') + "0" + std::string(11, ' ') + "0\r\n";

class FileFaults : public ::testing::Test {
protected:
    // Sets up the real conditions the cases run into: a folder where a file is expected, and a
    // read-only file whose content must survive. The folder "missing" is deliberately never made.
    void SetUp() override {
        fs::create_directory(dir / "trace");
        fs::create_directory(dir / "adir");
        write_file(dir / "readonly.txt", "kept\r\n");
        ::SetFileAttributesA((dir / "readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // Windows does not delete a file marked read-only, so the attribute has to go before dir is
    // destroyed and its folder cleaned up.
    void TearDown() override { ::SetFileAttributesA((dir / "readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL); }

    // A program run in `dir` that writes its trace record to `trace`, then
    // presses "run" once with the report `name`.
    ProbeOutcome press(const std::string& name, const std::string& trace) {
        const std::string error_path = dir / "probe-error.txt";
        // The TRUE makes the handle inheritable. Together with the TRUE passed to CreateProcessA
        // it lets the probe write to the file through its standard handles.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        // CREATE_ALWAYS empties the file, so each press sees its own output and not that of the
        // press before.
        const HANDLE error_file =
            ::CreateFileA(error_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(error_file, INVALID_HANDLE_VALUE);
        ::SetEnvironmentVariableA("TOLVANE_PROBE_REPORT", name.c_str());
        ::SetEnvironmentVariableA("FORT24", trace.c_str());
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = error_file;
        startup.hStdOutput = error_file;
        PROCESS_INFORMATION process{};
        // Quoted because the path may contain blanks and no separate application name is given. It
        // is a named string because CreateProcessA takes a writable buffer. The probe gets the
        // report and trace names through the environment it inherits from this process.
        std::string command = "\"" + probe_path() + "\"";
        ProbeOutcome outcome;
        if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.path().c_str(),
                             &startup, &process) == 0) {
            ADD_FAILURE() << "cannot start " << command << ": " << ::GetLastError();
        } else {
            // The exit code is final only once the process has ended; before that Windows reports
            // it as still active.
            EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
            ::GetExitCodeProcess(process.hProcess, &outcome.exit_code);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
        ::CloseHandle(error_file);
        outcome.error_output = file_contents(error_path);
        return outcome;
    }

    TempDir dir;
    std::string trace_path = dir / "trace/fort.24";
};

TEST_F(FileFaults, RefusedReportOpensAndWritesEndTheProgramWithTheWholeExitCode) {
    struct Case {
        std::string name;
        int error_number;
        std::string message;
    };
    // The probe runs in dir, so the relative names resolve there and the message shows the full
    // path. The last name also loses its leading blanks on the way.
    const Case cases[] = {
        {"missing\\out.txt", 29, "file not found, unit 10, file " + native(dir / "missing/out.txt")},
        {"adir", 9, "permission to access file denied, unit 10, file " + native(dir / "adir")},
        {"readonly.txt", 47, "write to READONLY file, unit 10, file " + native(dir / "readonly.txt")},
        // A character that no Windows file name may hold, refused by the
        // system itself.
        {"a|b.txt", 43, "file name specification error, unit 10, file " + native(dir / "a|b.txt")},
        {"a<b.txt", 43, "file name specification error, unit 10, file " + native(dir / "a<b.txt")},
        {"out*.txt", 43, "file name specification error, unit 10, file " + native(dir / "out*.txt")},
        {"  \x81.txt", 43, "file name specification error, unit 10, file " + native(dir / "\x81.txt")},
    };
    for (const Case& c : cases) {
        // The trace of the previous case has the same bytes as the one expected here, so a
        // leftover file would hide a run that wrote none.
        fs::remove(trace_path);
        const ProbeOutcome outcome = press(c.name, trace_path);
        // The error number is added to the base: 29 gives C000001D hex, 47 gives C000002F.
        EXPECT_EQ(outcome.exit_code, 0xC0000000u + static_cast<DWORD>(c.error_number)) << c.name;
        EXPECT_EQ(outcome.error_output, expected_error_output(c.error_number, c.message));
        // The trace is written before the report is opened, so it survives a refused report.
        EXPECT_EQ(file_contents(trace_path), trace_record) << c.name;
    }
    EXPECT_EQ(file_contents(dir / "readonly.txt"), "kept\r\n");
    // A refused open must not create the missing folder on its way.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(FileFaults, AcceptedPressWritesReportAndTraceAndEndsWithZero) {
    const std::string report = dir / "out.txt";
    // Both files start with content, to show the difference: the trace replaces what was there,
    // the report keeps it and appends.
    write_file(trace_path, "an earlier run's trace, longer than a record\r\n");
    write_file(report, "earlier");
    const ProbeOutcome outcome = press("  out.txt  ", trace_path);
    EXPECT_EQ(outcome.exit_code, 0u);
    EXPECT_EQ(outcome.error_output, "");
    EXPECT_EQ(file_contents(trace_path), trace_record);
    const std::string written = file_contents(report);
    // The banner's first line follows "earlier" directly, since no line end is supplied for the
    // old text. Only the start and the end are compared, as the run block between them carries the
    // time of the press.
    EXPECT_TRUE(written.starts_with("earlier" + std::string(27, ' ') + "TOLVANE\r\n")) << written;
    EXPECT_TRUE(written.ends_with("\r\n"));
}

// The report held open by another program (here the test itself, through the
// same file layer): the press is refused with a sharing violation, error 30,
// and goes through once the holder has closed it. A reader does not stand in
// the way.
TEST_F(FileFaults, AReportHeldOpenByAnotherProgramIsRefused) {
    const std::string report = dir / "held.txt";
    // Nothing has made held.txt before, so this open also creates it, empty.
    const OpenedFile holder = open_shared_read(native(report));
    ASSERT_FALSE(holder.error);
    const ProbeOutcome refused = press("held.txt", trace_path);
    EXPECT_EQ(refused.exit_code, 0xC000001Eu);
    EXPECT_EQ(refused.error_output,
              expected_error_output(30, "open failure, unit 10, file " + native(report)));
    EXPECT_EQ(file_contents(trace_path), trace_record);
    // Released before the second press, which would otherwise meet the same refusal.
    close_handle(holder.handle);

    // The reader has to share writing as well as reading; without FILE_SHARE_WRITE it would itself
    // block the probe's open.
    const HANDLE reader =
        ::CreateFileA(native(report).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const ProbeOutcome accepted = press("held.txt", trace_path);
    ::CloseHandle(reader);
    EXPECT_EQ(accepted.exit_code, 0u) << accepted.error_output;
    // The banner stands at the very start, so the refused press left no bytes in the report.
    EXPECT_TRUE(file_contents(report).starts_with(std::string(27, ' ') + "TOLVANE\r\n"));
}

TEST_F(FileFaults, ARefusedRunTraceEndsTheProgramAtTheFirstPress) {
    const std::string missing = dir / "missing/trace.txt";
    const ProbeOutcome outcome = press("out.txt", missing);
    // 1D hex is 29. The message names unit 24, the trace, and not unit 10, the report.
    EXPECT_EQ(outcome.exit_code, 0xC000001Du);
    EXPECT_EQ(outcome.error_output,
              expected_error_output(29, "file not found, unit 24, file " + native(missing)));
    // The program ended at its trace record, before the report was opened and thereby created.
    EXPECT_FALSE(fs::exists(dir / "out.txt"));

    const ProbeOutcome read_only = press("out.txt", dir / "readonly.txt");
    EXPECT_EQ(read_only.exit_code, 0xC000002Fu);
    EXPECT_EQ(read_only.error_output, expected_error_output(47, "write to READONLY file, unit 24, file " +
                                                                    native(dir / "readonly.txt")));
    EXPECT_EQ(file_contents(dir / "readonly.txt"), "kept\r\n");
}

}  // namespace
}  // namespace tolvane
