// A file put in place whole or not at all, and which file a name reaches:
// the same on POSIX and on Windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/streams.h"
#include "platform/whole_file.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using test_support::file_contents;
using test_support::native;
using test_support::TempDir;
using test_support::write_file;

// Counts the direct entries of a folder, subfolders included but not what is in them. The empty
// braces stand for the end iterator.
std::size_t files_in(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(WholeFile, ReplacesAnEarlierFileAndLeavesNothingBeside) {
    TempDir dir;
    const std::string page = native(dir / "page.html");
    EXPECT_FALSE(write_whole_file(page, "first"));
    // An ordinary stream puts the old text there, so the next write has to replace a file it did
    // not make itself.
    write_file(dir / "page.html", "an earlier page");
    EXPECT_FALSE(write_whole_file(page, "second, longer than the first"));
    EXPECT_EQ(file_contents(dir / "page.html"), "second, longer than the first");
    // One entry means that the page is there and no helper file stayed behind.
    EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(WholeFile, RefusedInAMissingFolderWithNothingLeft) {
    TempDir dir;
    const FileError error = write_whole_file(native(dir / "missing/page.html"), "text");
    EXPECT_EQ(error.number, error_file_not_found);
    // Zero entries also shows that the missing folder was not created on the way.
    EXPECT_EQ(files_in(dir.path()), 0u);
}

TEST(WholeFile, RefusedOverAFolderWithTheFolderLeftAsItWas) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // A true error means refusal: the name already belongs to a folder.
    EXPECT_TRUE(write_whole_file(native(dir / "folder"), "text"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(FileIdentity, TheSameFileByAnyNameAndHandle) {
    TempDir dir;
    write_file(dir / "a.csv", "a");
    write_file(dir / "b.csv", "b");
    const auto a = identity_of_path(native(dir / "a.csv"));
    // Stops here if the identity is unknown, because the comparisons below would then prove
    // nothing.
    ASSERT_TRUE(a.known);
    EXPECT_EQ(identity_of_path(native(dir / "./a.csv")), a);
    EXPECT_NE(identity_of_path(native(dir / "b.csv")), a);
    EXPECT_FALSE(identity_of_path(native(dir / "missing.csv")).known);
    const OpenedFile opened = open_for_reading(native(dir / "a.csv"));
    ASSERT_FALSE(opened.error);
    // Identity through an open handle has to equal identity through a path, so the two ways can be
    // compared with each other.
    EXPECT_EQ(identity_of_handle(opened.handle), a);
    close_handle(opened.handle);
    EXPECT_FALSE(identity_of_handle(no_file_handle).known);
}

}  // namespace
}  // namespace tolvane
