/*
 * Checks the fixed 256-character field that input text is copied into, and the helpers that look
 * for its content. Text is padded with blanks or cut to fill the field, and then the blank test,
 * the trimming and the left adjustment are run on it. Throughout, only the space character counts
 * as blank, so tabs, newlines and NULs must survive as content.
 */
#include "input/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <initializer_list>

namespace tolvane {
namespace {

TEST(FieldText, IsBlankPaddedToExactly256Characters) {
    const FieldText field = field_text_from("abc");
    EXPECT_EQ(field.view().size(), 256u);
    EXPECT_EQ(field.view().substr(0, 3), "abc");
    EXPECT_EQ(field.view().find_first_not_of(' ', 3), std::string_view::npos);
    // A default-constructed field must already be all blanks, not NULs.
    EXPECT_EQ(FieldText{}, field_text_from(""));
}

TEST(FieldText, LongerTextIsCut) {
    const std::string long_text(300, 'x');
    const FieldText field = field_text_from(long_text);
    EXPECT_EQ(field.view(), std::string(256, 'x'));
}

TEST(FieldText, EmbeddedNulsAndTabsAreContent) {
    // The length is passed because a view built from the bare literal would end at the NUL after
    // "a".
    const FieldText field = field_text_from(std::string_view("a\0\tb", 4));
    EXPECT_EQ(field[1], '\0');
    EXPECT_EQ(trim_trailing_blanks(field), std::string_view("a\0\tb", 4));
    EXPECT_FALSE(is_blank(field_text_from("\t")));
    EXPECT_EQ(left_adjusted(field_text_from(" \t ")), "\t");
}

TEST(FieldText, TrimAndLeftAdjustCountOnlyTheBlank) {
    // The expected left-adjusted text has lost its trailing blanks too: "  a b  " gives "a b".
    struct Case {
        std::string text;
        bool blank;
        std::string trimmed;
        std::string adjusted;
    };
    const Case cases[] = {
        {"", true, "", ""},
        {"   ", true, "", ""},
        {"  a b  ", false, "  a b", "a b"},
        {"x", false, "x", "x"},
        {std::string(255, ' ') + "z", false, std::string(255, ' ') + "z", "z"},
        {"\n", false, "\n", "\n"},
    };
    for (const Case& c : cases) {
        const FieldText field = field_text_from(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_blank(field), c.blank);
        EXPECT_EQ(trim_trailing_blanks(field), c.trimmed);
        EXPECT_EQ(left_adjusted(field), c.adjusted);
    }
}

// Puts a single character in each column in turn, so a search that skips or misjudges a position,
// the first and last included, fails at that column.
TEST(FieldText, TrimFindsTheLastNonBlankAtEveryColumn) {
    for (std::size_t column = 0; column < FieldText::size; ++column) {
        for (char c : {'x', '\t', '\0'}) {
            FieldText field;
            field.chars[column] = c;
            ASSERT_EQ(trim_trailing_blanks(field).size(), column + 1) << column;
            ASSERT_EQ(left_adjusted(field), std::string_view(&c, 1)) << column;
            ASSERT_FALSE(is_blank(field));
        }
    }
}

}  // namespace
}  // namespace tolvane
