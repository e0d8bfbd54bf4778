/*
 * Checks how a list of edit descriptors and a list of values are turned into one record. Literals
 * and skips use up no value, while the other descriptors take the values in order, each requiring
 * its own kind. Records are compared as whole strings, so every blank and column position counts.
 * The last test covers lists and values that do not match, which must stop the program, unlike a
 * value too wide for its field, which only fills that field with asterisks.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>
#include <cstdint>
#include <string_view>
#include <variant>

#include "format/edit_descriptor.h"
#include "format/format_record.h"

namespace tolvane {
namespace {

using namespace descriptor;

// The data line of a run block: 1X, F10.3, 10X, F4.1, 6X, F10.3, 4X, ES10.2, 1X, F10.1.
constexpr std::array<EditDescriptor, 10> data_line = {X(1),     F(10, 3), X(10),     F(4, 1), X(6),
                                                      F(10, 3), X(4),     ES(10, 2), X(1),    F(10, 1)};

TEST(FormatRecord, DataLineOfTheWorkedLayout) {
    const std::vector<FieldValue> ordinary = {1.5f, 2.0f, 3.0f, 250.0f, 45.5f};
    EXPECT_EQ(format_record(data_line, ordinary),
              "      1.500           2.0           3.000      2.50E+02       45.5");

    // 150.0 needs five columns where F4.1 has four, and 10000000.000 needs twelve where F10.3 has
    // ten, so both become asterisks. Negative zero loses its minus, and NaN stands at the left of
    // its field after one blank.
    const std::vector<FieldValue> awkward = {-2.5f, 150.0f, 10000000.0f, -0.0f,
                                             std::numeric_limits<float>::quiet_NaN()};
    const std::string record = format_record(data_line, awkward);
    EXPECT_EQ(record, "     -2.500          ****      **********      0.00E+00  NaN      ");
    // The widths of the list add up to this: 1 + 10 + 10 + 4 + 6 + 10 + 4 + 10 + 1 + 10 = 66.
    EXPECT_EQ(record.size(), 66u);  // the blanks after NaN were written and belong to the record
}

// Eight descriptors take only four values here, since the three literals and the skip consume
// none.
TEST(FormatRecord, LiteralsIntegersAndTextTakeTheirValuesInOrder) {
    constexpr std::array<EditDescriptor, 8> list = {lit("Time "), I(2), lit(":"), I(2),
                                                    X(1),         A(1), lit("|"), I(4)};
    const std::vector<FieldValue> values = {std::int32_t{7}, std::int32_t{5}, std::string_view(" "),
                                            std::int32_t{2003}};
    EXPECT_EQ(format_record(list, values), "Time  7: 5  |2003");
}

TEST(FormatRecord, TrailingBlankOfATextFieldBelongsToTheRecord) {
    constexpr std::array<EditDescriptor, 2> list = {lit("ab"), A(1)};
    const std::vector<FieldValue> values = {std::string_view(" ")};
    EXPECT_EQ(format_record(list, values), "ab ");
}

// A skip only shows as blanks when something is written after it: X(3) gives three because "x"
// follows, X(5) gives none.
TEST(FormatRecord, AFinalSkipAddsNoColumns) {
    constexpr std::array<EditDescriptor, 3> list = {X(3), lit("x"), X(5)};
    EXPECT_EQ(format_record(list, {}), "   x");
}

TEST(FormatRecord, EmptyListGivesEmptyRecord) { EXPECT_EQ(format_record(RecordFormat{}, {}), ""); }

// 100 does not fit two columns, yet the slash and the next field keep their places. 1.25 is an
// exact tie and goes to the even digit, 1.2.
TEST(FormatRecord, AFieldThatDoesNotFitLeavesTheRestOfTheRecordAlone) {
    constexpr std::array<EditDescriptor, 3> list = {I(2), lit("/"), F(4, 1)};
    const std::vector<FieldValue> values = {std::int32_t{100}, 1.25f};
    EXPECT_EQ(format_record(list, values), "**/ 1.2");
}

// A list and its values are fixed together; a mismatch is a programming
// error that must not pass for a field too narrow for its value.
TEST(FormatRecordDeathTest, ValuesThatDoNotMatchTheListStopTheProgram) {
    // This list takes exactly two values, a float and then an integer; each set below breaks that
    // in one way.
    constexpr std::array<EditDescriptor, 3> list = {F(4, 1), lit("|"), I(3)};
    const std::vector<FieldValue> missing = {1.5f};
    const std::vector<FieldValue> wrong_kind = {std::int32_t{5}, std::int32_t{5}};
    const std::vector<FieldValue> text_for_integer = {1.5f, std::string_view("5")};
    const std::vector<FieldValue> one_too_many = {1.5f, std::int32_t{5}, std::int32_t{6}};
    // The pattern includes the text of the failed condition, so renaming that variable in
    // format_record.cpp means changing it here. Each statement dies in a child process, and the
    // test itself goes on.
    EXPECT_DEATH(format_record(list, missing), "format_record\\.cpp:.*: internal error: value != nullptr");
    EXPECT_DEATH(format_record(list, wrong_kind), "format_record\\.cpp:.*: internal error: f != nullptr");
    EXPECT_DEATH(format_record(list, text_for_integer),
                 "format_record\\.cpp:.*: internal error: i != nullptr");
    // Both descriptors are satisfied here, so only the count of values used, 2 against 3, reveals
    // the surplus.
    EXPECT_DEATH(format_record(list, one_too_many),
                 "format_record\\.cpp:.*: internal error: next_value == values\\.size\\(\\)");
    constexpr std::array<EditDescriptor, 1> text_list = {A(1)};
    EXPECT_DEATH(format_record(text_list, std::vector<FieldValue>{2.0f}), "internal error: s != nullptr");
    // The same list with fitting values succeeds, which shows that the stops above come from the
    // values and not from the list.
    const std::vector<FieldValue> matching = {1.5f, std::int32_t{5}};
    EXPECT_EQ(format_record(list, matching), " 1.5|  5");
}

}  // namespace
}  // namespace tolvane
