#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>

#include "platform/file_errors.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using test_support::file_contents;
using test_support::InDirectory;
using test_support::TempDir;
using test_support::write_file;

TEST(AbsolutePath, ResolvesAgainstTheWorkingDirectoryLexically) {
    TempDir dir;
    InDirectory inside(dir.path());
    struct Case {
        std::string name;
        std::string absolute;
    };
    const Case cases[] = {
        {"out.txt", dir / "out.txt"},   {"./a//b/../out.txt", dir / "a/out.txt"},
        {"../out.txt", "/tmp/out.txt"}, {"/x/./y/../z.txt", "/x/z.txt"},
        {"/../../z.txt", "/z.txt"},     {"sub/", dir / "sub/"},
        {".", dir.path() + "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(absolute_path(c.name), c.absolute) << c.name;
}

TEST(AbsolutePath, KeepsTheNameWhenTheAbsoluteFormIsLongerThan256Characters) {
    TempDir dir;
    InDirectory inside(dir.path());
    const std::size_t room = 256 - (dir.path().size() + 1);
    const std::string fits(room, 'a');
    EXPECT_EQ(absolute_path(fits), dir / fits);
    const std::string too_long(room + 1, 'a');
    EXPECT_EQ(absolute_path(too_long), too_long);
    // Characters, not bytes: a two-byte character counts once.
    const std::string accented = std::string(room - 1, 'a') + "\xC3\xA9";
    EXPECT_EQ(absolute_path(accented), dir / accented);
}

TEST(FileNames, OnlyWindows1252CharactersWithoutWildcards) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"out.txt", true},
        {"r\u00E9sum\u00E9 \u20AC.txt", true},  // é and the euro sign have bytes
        {"\u6F22\u5B57_\u00E9.txt", false},     // CJK characters have none
        {"\U0001F600.txt", false},
        {"what?.txt", false},
        {"all*.txt", false},
        {"\xFF.txt", false},  // not UTF-8 at all
    };
    for (const Case& c : cases) EXPECT_EQ(name_has_valid_characters(c.name), c.valid) << c.name;
}

TEST(FileLayer, CreatesAppendsAndCutsOff) {
    TempDir dir;
    const std::string path = dir / "f.txt";
    OpenedFile f = open_shared_read(path);
    ASSERT_EQ(f.error.number, 0);
    EXPECT_FALSE(f.read_only);
    EXPECT_EQ(write_all(f.handle, "first\r\n").number, 0);
    close_handle(f.handle);

    f = open_shared_read(path);
    ASSERT_EQ(f.error.number, 0);
    EXPECT_EQ(move_to_end(f.handle).number, 0);
    EXPECT_EQ(write_all(f.handle, "second\r\n").number, 0);
    close_handle(f.handle);
    EXPECT_EQ(file_contents(path), "first\r\nsecond\r\n");

    // From the start, then cut off: only the new record is left.
    f = open_shared_read(path);
    EXPECT_EQ(write_all(f.handle, "new\r\n").number, 0);
    EXPECT_EQ(cut_off_at_position(f.handle).number, 0);
    close_handle(f.handle);
    EXPECT_EQ(file_contents(path), "new\r\n");
}

// Cut back to an earlier end, to the end it has, or to nothing: the file
// ends there and the next write goes there.
TEST(FileLayer, CutsBackToAPositionAndWritesOnFromThere) {
    struct Case {
        std::string before;
        std::int64_t position;
        std::string after;
    };
    const Case cases[] = {
        {"first\r\nsecond\r\n", 7, "first\r\nnext\r\n"},
        {"first\r\n", 7, "first\r\nnext\r\n"},
        {"", 0, "next\r\n"},
        {"first\r\n", 0, "next\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "f.txt";
        write_file(path, c.before);
        const OpenedFile f = open_shared_read(path);
        ASSERT_EQ(f.error.number, 0);
        EXPECT_EQ(move_to_end(f.handle).number, 0);
        EXPECT_EQ(cut_back_to(f.handle, c.position).number, 0) << c.before;
        EXPECT_EQ(write_position(f.handle), c.position) << c.before;
        EXPECT_EQ(write_all(f.handle, "next\r\n").number, 0);
        close_handle(f.handle);
        EXPECT_EQ(file_contents(path), c.after) << c.before;
    }
}

TEST(FileLayer, ASecondOpenerIsRefusedWhileReadersMayStillRead) {
    TempDir dir;
    const std::string path = dir / "held.txt";
    const OpenedFile holder = open_shared_read(path);
    ASSERT_EQ(holder.error.number, 0);
    EXPECT_EQ(write_all(holder.handle, "held\r\n").number, 0);

    EXPECT_EQ(open_shared_read(path).error.number, error_open_failure);
    const auto outcome = test_support::run_in_child([&] { _exit(open_shared_read(path).error.number); });
    EXPECT_EQ(outcome.status, error_open_failure);
    EXPECT_EQ(file_contents(path), "held\r\n");  // plain readers are not kept out

    close_handle(holder.handle);
    const OpenedFile after = open_shared_read(path);
    EXPECT_EQ(after.error.number, 0);
    close_handle(after.handle);
}

TEST(FileLayer, RefusalsMapToTheirErrorNumbers) {
    TempDir dir;
    ::mkdir((dir / "folder").c_str(), 0755);
    // Each refusal comes back as a value: our number and the system's own code.
    struct Case {
        std::string path;
        int error_number;
        int system_code;
    };
    const Case cases[] = {
        {dir / "missing/f.txt", error_file_not_found, ENOENT},
        {dir / "folder", error_access_denied, EISDIR},
        {dir / std::string(256, 'n'), error_file_name, ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        const FileError refused = open_shared_read(c.path).error;
        EXPECT_EQ(refused.number, c.error_number) << c.path;
        EXPECT_EQ(refused.system_code, c.system_code) << c.path;
    }

    const OpenedFile full = open_shared_read("/dev/full");
    ASSERT_EQ(full.error.number, 0);
    const FileError refused_write = write_all(full.handle, "x\r\n");
    EXPECT_EQ(refused_write.number, error_during_write);
    EXPECT_EQ(refused_write.system_code, ENOSPC);
    // A device has no end to cut.
    EXPECT_EQ(cut_off_at_position(full.handle).number, 0);
    close_handle(full.handle);
}

// No write bit for anyone marks a file read-only for every user: even root,
// whom the system would let write it, gets it for reading only.
TEST(FileLayer, AFileNobodyMayWriteIsReadOnlyForRootToo) {
    TempDir dir;
    write_file(dir / "ro.txt", "kept\r\n");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    write_file(dir / "owner.txt", "");
    ::chmod((dir / "owner.txt").c_str(), 0644);
    const OpenedFile ro = open_shared_read(dir / "ro.txt");
    ASSERT_EQ(ro.error.number, 0);
    EXPECT_TRUE(ro.read_only);
    close_handle(ro.handle);
    const OpenedFile writable = open_shared_read(dir / "owner.txt");
    ASSERT_EQ(writable.error.number, 0);
    EXPECT_FALSE(writable.read_only);
    close_handle(writable.handle);
    EXPECT_EQ(file_contents(dir / "ro.txt"), "kept\r\n");
}

// Files of /proc open fine but cannot seek to their end (EINVAL): the step is
// skipped as for a device, so the file is refused for what it is, if at all,
// never for its name.
TEST(FileLayer, ASeekOrCutTheFileDoesNotSupportIsSkipped) {
    const OpenedFile version = open_shared_read("/proc/version");
    ASSERT_EQ(version.error.number, 0);
    EXPECT_TRUE(version.read_only);  // no write bit for anyone
    EXPECT_EQ(move_to_end(version.handle).number, 0);
    close_handle(version.handle);

    const OpenedFile name = open_shared_read("/proc/self/comm");
    ASSERT_EQ(name.error.number, 0);
    EXPECT_FALSE(name.read_only);
    EXPECT_EQ(move_to_end(name.handle).number, 0);
    EXPECT_EQ(cut_off_at_position(name.handle).number, 0);
    close_handle(name.handle);
}

TEST(FileLayer, ReadOnlyFallbackAndDeniedFolderUnderAnOrdinaryUser) {
    TempDir dir;
    write_file(dir / "ro.txt", "kept\r\n");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    ::mkdir((dir / "locked").c_str(), 0755);
    const auto outcome = test_support::run_in_child([&] {
        test_support::drop_privileges_in_child();
        const OpenedFile ro = open_shared_read(dir / "ro.txt");
        if (ro.error.number != 0 || !ro.read_only) _exit(1);
        if (open_shared_read(dir / "locked/f.txt").error.number != error_access_denied) _exit(2);
        _exit(0);
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(file_contents(dir / "ro.txt"), "kept\r\n");
}

}  // namespace
}  // namespace tolvane
