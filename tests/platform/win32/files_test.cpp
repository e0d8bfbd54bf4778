// The Win32 file layer on its own: names, sharing, the read-only attribute,
// positioning and the cut, and the table from system codes to error numbers.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_errors.h"
#include "platform/files.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using test_support::file_contents;
using test_support::native;
using test_support::TempDir;
using test_support::write_file;

// Each row gives a step, a system code, the error number expected for the pair, and whether the
// code alone permits another try for reading only.
TEST(Win32FileErrors, SystemCodesMapToTheSameErrorNumbers) {
    struct Case {
        FileStep step;
        DWORD code;
        int error_number;
        bool read_only_retry;
    };
    // The step matters as well as the code: ERROR_ACCESS_DENIED gives 9 on open but 38 on write.
    // The retry flag ignores the step, so that write row still expects true.
    const Case cases[] = {
        {FileStep::open, ERROR_ACCESS_DENIED, 9, true},
        {FileStep::open, ERROR_WRITE_PROTECT, 9, true},
        {FileStep::open, ERROR_PATH_NOT_FOUND, 29, false},
        {FileStep::open, ERROR_FILE_NOT_FOUND, 29, false},
        {FileStep::open, ERROR_SHARING_VIOLATION, 30, false},
        {FileStep::open, ERROR_TOO_MANY_OPEN_FILES, 30, false},
        {FileStep::open, ERROR_LOCK_VIOLATION, 30, false},  // any other refusal
        {FileStep::open, ERROR_DISK_FULL, 38, false},
        {FileStep::open, ERROR_HANDLE_DISK_FULL, 38, false},
        {FileStep::open, ERROR_NOT_READY, 42, false},
        {FileStep::open, ERROR_BAD_UNIT, 42, false},
        {FileStep::open, ERROR_INVALID_DRIVE, 42, false},
        {FileStep::open, ERROR_INVALID_NAME, 43, false},
        {FileStep::open, ERROR_FILENAME_EXCED_RANGE, 43, false},
        {FileStep::open, ERROR_BAD_PATHNAME, 43, false},
        {FileStep::write, ERROR_DISK_FULL, 38, false},
        {FileStep::write, ERROR_ACCESS_DENIED, 38, true},
        {FileStep::position, ERROR_INVALID_PARAMETER, 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_error_number(c.step, static_cast<int>(c.code)), c.error_number) << c.code;
        EXPECT_EQ(open_refusal_allows_read_only(static_cast<int>(c.code)), c.read_only_retry) << c.code;
    }
}

TEST(Win32Files, NamesAreMadeAbsoluteAgainstTheWorkingDirectory) {
    TempDir dir;
    // The working directory belongs to the whole process. It is put back below, before `dir` is
    // destroyed, since Windows does not remove a folder that is a process's working directory. The
    // checks between are EXPECTs, so a failed one still reaches that line.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const std::string expected = native(dir / "out.txt");
    EXPECT_EQ(absolute_path("out.txt"), expected);
    // The folder "sub" does not exist; the dots are resolved in the text of the name alone.
    EXPECT_EQ(absolute_path(".\\sub\\..\\out.txt"), expected);
    EXPECT_EQ(absolute_path(expected), expected);
    // Longer than 256 characters made absolute: the name stays as given.
    const std::string long_name(256, 'n');
    // The 256 letters alone reach the limit, so any folder put before them goes past it.
    EXPECT_EQ(absolute_path(long_name), long_name);
    fs::current_path(previous);
    // Names are Windows-1252 bytes, taken as they are.
    EXPECT_EQ(system_file_name("caf\xE9.txt"), "caf\xE9.txt");
    EXPECT_TRUE(name_has_valid_characters("caf\xE9 \x80.txt"));
    // Two wildcards, then two bytes that have no character in Windows-1252, one of them as the
    // whole name.
    for (const char* refused : {"a?.txt", "a*.txt", "\x81.txt", "\x9D"}) {
        EXPECT_FALSE(name_has_valid_characters(refused)) << refused;
    }
}

// A refusal from the real condition is a value: our number and the system's code.
TEST(Win32Files, RefusalsCarryTheSystemsCode) {
    TempDir dir;
    // The folder is missing, not just the file, so the system reports ERROR_PATH_NOT_FOUND.
    // ERROR_FILE_NOT_FOUND maps to 29 too; only the system code tells them apart.
    const OpenedFile missing = open_shared_read(native(dir / "missing/out.txt"));
    EXPECT_EQ(missing.error.number, 29);
    EXPECT_EQ(missing.error.system_code, static_cast<int>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(missing.handle, no_file_handle);
}

TEST(Win32Files, OthersMayReadAnOpenFileButNotWriteIt) {
    TempDir dir;
    const std::string path = native(dir / "shared.txt");
    // The file does not exist yet, so this open has to create it.
    const OpenedFile writer = open_shared_read(path);
    ASSERT_EQ(writer.error.number, 0);
    EXPECT_FALSE(writer.read_only);
    EXPECT_EQ(write_all(writer.handle, "one\r\n").number, 0);

    // A second open of the same kind also wants to write, which the first handle does not share.
    // That is the sharing violation, number 30.
    EXPECT_EQ(open_shared_read(path).error.number, 30);
    // The reader has to share writing, because the writer's handle is still open with that access
    // and Windows checks sharing in both directions.
    const HANDLE reader = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    ::CloseHandle(reader);
    close_handle(writer.handle);

    const OpenedFile again = open_shared_read(path);
    ASSERT_EQ(again.error.number, 0);
    // An open file starts at its beginning. Without this move "two" would be written over "one",
    // which has the same length.
    EXPECT_EQ(move_to_end(again.handle).number, 0);
    EXPECT_EQ(write_all(again.handle, "two\r\n").number, 0);
    close_handle(again.handle);
    EXPECT_EQ(file_contents(path), "one\r\ntwo\r\n");
}

TEST(Win32Files, TheCutDropsWhatFollowsTheWritePosition) {
    TempDir dir;
    const std::string path = native(dir / "fort.24");
    // The old text is 31 bytes and "first" with its line end is 7, so the cut has 24 bytes to
    // drop.
    write_file(path, "left over from an earlier run\r\n");
    const OpenedFile trace = open_shared_read(path);
    ASSERT_EQ(trace.error.number, 0);
    EXPECT_EQ(write_all(trace.handle, "first\r\n").number, 0);
    EXPECT_EQ(cut_off_at_position(trace.handle).number, 0);
    // Read while the trace is still open: the cut and the text before it are visible to others
    // without a close.
    EXPECT_EQ(file_contents(path), "first\r\n");
    // The cut leaves the position at byte 7, so this text follows directly with no gap.
    EXPECT_EQ(write_all(trace.handle, "second\r\n").number, 0);
    close_handle(trace.handle);
    EXPECT_EQ(file_contents(path), "first\r\nsecond\r\n");
}

TEST(Win32Files, AFileMarkedReadOnlyOpensForReadingOnly) {
    TempDir dir;
    const std::string path = native(dir / "readonly.txt");
    write_file(path, "kept\r\n");
    ASSERT_NE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    // The attribute makes an open for writing fail with access denied, one of the codes that allow
    // a read-only try. The result is a success with `read_only` set, not an error.
    const OpenedFile opened = open_shared_read(path);
    EXPECT_EQ(opened.error.number, 0);
    EXPECT_TRUE(opened.read_only);
    close_handle(opened.handle);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(file_contents(path), "kept\r\n");
}

}  // namespace
}  // namespace tolvane
