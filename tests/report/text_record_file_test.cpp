#include "report/text_record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"

namespace tolvane {
namespace {

using testing::file_contents;
using testing::TempDir;
using testing::write_file;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string letters(std::size_t n, char c = 'a') { return std::string(n, c); }

class TextRecords : public ::testing::Test {
protected:
    // Writes one text record call to a fresh report and returns the bytes.
    std::string written(std::vector<TextItem> items) {
        std::filesystem::remove(path);
        TextRecordFile file;
        open_append(file, report_unit, field_text_from(path));
        write_text_record(file, items);
        close_file(report_unit);
        return file_contents(path);
    }

    TempDir dir;
    std::string path = dir / "records.txt";
};

TEST_F(TextRecords, FreeFormLayout) {
    struct Case {
        const char* what;
        std::vector<TextItem> items;
        std::string bytes;
    };
    const std::string long_item = letters(79) + letters(79, 'b') + "cc";
    const std::string a67 = letters(67), a68 = letters(68), a79 = letters(79), a80 = letters(80);
    const Case cases[] = {
        {"no items", {}, " \r\n"},
        {"empty item", {""}, " \r\n"},
        {"one item", {"Tolvane version 2.3"}, " Tolvane version 2.3\r\n"},
        {"items abut", {"chemical:", "x y"}, " chemical:x y\r\n"},
        {"trace record", {1, 5}, blanks(11) + "1" + blanks(11) + "5\r\n"},
        {"most negative integer", {INT32_MIN}, " -2147483648\r\n"},
        {"text after integer", {7, "x"}, blanks(11) + "7 x\r\n"},
        {"integer after text", {"x", 7}, " x" + blanks(11) + "7\r\n"},
        {"seventh integer wraps", {1, 2, 3, 4, 5, 6, 7},
         blanks(11) + "1" + blanks(11) + "2" + blanks(11) + "3" + blanks(11) + "4" + blanks(11) +
             "5" + blanks(11) + "6\r\n" + blanks(11) + "7\r\n"},
        {"integer fills the last 12 columns", {std::string_view(a67), 3, 4},
         " " + a67 + blanks(11) + "3\r\n" + blanks(11) + "4\r\n"},
        {"integer needs 12 free columns", {std::string_view(a68), 3},
         " " + a68 + "\r\n" + blanks(11) + "3\r\n"},
        {"full record, next item on a new one", {std::string_view(a79), "b"},
         " " + letters(79) + "\r\n b\r\n"},
        {"empty item in a full record", {std::string_view(a79), ""}, " " + letters(79) + "\r\n"},
        {"long item continues behind a blank", {std::string_view(long_item)},
         " " + letters(79) + "\r\n " + letters(79, 'b') + "\r\n cc\r\n"},
        {"long item after an integer", {1, std::string_view(a80)},
         blanks(11) + "1\r\n " + letters(79) + "\r\n a\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.items), c.bytes) << c.what;
}

TEST_F(TextRecords, FormattedRecordGetsNothingInFrontAndCrLfBehind) {
    using namespace descriptor;
    constexpr EditDescriptor list[] = {I(2), lit("/"), A(1)};
    const FieldValue values[] = {5, std::string_view(" ")};
    TextRecordFile file;
    open_append(file, report_unit, field_text_from(path));
    write_formatted(file, list, values);
    close_file(report_unit);
    EXPECT_EQ(file_contents(path), " 5/ \r\n");
}

TEST_F(TextRecords, AppendsBehindTheLastByteOfAnExistingFile) {
    write_file(path, "no line end");
    TextRecordFile file;
    open_append(file, report_unit, field_text_from(path));
    write_text_record(file, {"x"});
    close_file(report_unit);
    EXPECT_EQ(file_contents(path), "no line end x\r\n");
}

TEST_F(TextRecords, NameLosesSurroundingBlanksAndIsResolvedAgainstTheWorkingDirectory) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    TextRecordFile file;
    std::filesystem::create_directory(dir / "sub");
    // In the system's own spelling: backslashes on Windows.
    const std::string expected_path = std::filesystem::path(dir / "out.txt").make_preferred().string();
    const std::string names[] = {"out.txt", "   out.txt   ", std::string("out.txt\0\0 x", 11),
                                 "./sub/../out.txt"};
    for (const std::string& name : names) {
        open_append(file, report_unit, field_text_from(name));
        EXPECT_EQ(file.path, expected_path);
        write_text_record(file, {"r"});
        close_file(report_unit);
    }
    EXPECT_EQ(file_contents(dir / "out.txt"), " r\r\n r\r\n r\r\n r\r\n");
    std::filesystem::current_path(previous);
}

TEST_F(TextRecords, ClosingAUnitThatIsNotOpenDoesNothing) {
    close_file(0);
    close_file(report_unit);
    close_file(77);
    TextRecordFile file;
    open_append(file, report_unit, field_text_from(path));
    EXPECT_TRUE(file.open);
    close_file(0);
    EXPECT_TRUE(file.open);
    close_file(report_unit);
    EXPECT_FALSE(file.open);
    close_file(report_unit);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tolvane
