/*
 * These tests pin how four typed texts become numbers, statuses, messages and an error count. The
 * first tries field_rejected alone, with read statuses written by hand. The others build their
 * texts with the helper below and pass them to screen_fields together with carried inputs, which
 * stand for the values held before the read. They then compare parts of the returned
 * ScreenedFields. No state passes from one case to the next, since each call gets its own texts
 * and carried values.
 */
#include "app/screen_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tolvane {
namespace {

// The status is given by hand and not read from the text, so the rule is tried apart from the
// reader: "5x" is rejected for its syntax_error, not for its letters.
struct RejectionCase {
    std::string text;
    ReadStatus status;
    bool rejected;
};

// Only the very first character starts a logical word for the check; one
// column later the same letters pass it, and a nonzero status always rejects.
TEST(FieldRejected, FirstCharacterAndStatus) {
    const RejectionCase cases[] = {
        {"F", ReadStatus::ok, true},
        {"T", ReadStatus::ok, true},
        {"f", ReadStatus::ok, true},
        {"t", ReadStatus::ok, true},
        {"false", ReadStatus::ok, true},
        {"True", ReadStatus::ok, true},
        {" F", ReadStatus::ok, false},
        {" T", ReadStatus::ok, false},
        {" f", ReadStatus::ok, false},
        {" t", ReadStatus::ok, false},
        {"5F", ReadStatus::ok, false},
        {"5T", ReadStatus::ok, false},
        {"5f", ReadStatus::ok, false},
        {"5t", ReadStatus::ok, false},
        {"45.5", ReadStatus::ok, false},
        {".t", ReadStatus::ok, false},
        {"", ReadStatus::end_of_field, true},
        {"5x", ReadStatus::syntax_error, true},
        {"1e39", ReadStatus::conversion_error, true},
    };
    for (const RejectionCase& c : cases) {
        EXPECT_EQ(field_rejected(field_text_from(c.text), c.status), c.rejected)
            << "text '" << c.text << "' status " << static_cast<int>(c.status);
    }
}

// The order is the field order that the arrays of statuses and messages share: rate, applications,
// koc, half-life. Swapping two arguments would still compile and would test the wrong field.
std::array<FieldText, numeric_field_count> texts(std::string rate, std::string applications, std::string koc,
                                                 std::string half_life) {
    return {field_text_from(rate), field_text_from(applications), field_text_from(koc),
            field_text_from(half_life)};
}

using M = std::array<std::string_view, numeric_field_count>;
using S = std::array<FieldStatus, numeric_field_count>;
// Rows that expect no complaint write S{} in place of four ok values, which relies on accepted
// being the enumerator with value zero.
constexpr FieldStatus ok = FieldStatus::accepted;
constexpr FieldStatus refused = FieldStatus::refused;
constexpr FieldStatus out = FieldStatus::out_of_range;

// The error count stands apart from the statuses because one field can count twice. The half-life
// flag is expected only for a refused half-life, not for one that is out of range.
struct ScreeningCase {
    const char* what;
    std::array<std::string, numeric_field_count> texts;
    ScreeningInputs carried;
    S statuses;
    std::array<std::string_view, numeric_field_count> messages;
    int errors;
    bool half_life_rejected;
};

// The statuses tell a refused field from one out of range even where the
// message does not: a refused half-life not above zero shows "must be > 0".
TEST(ScreenFields, StatusesMessagesCountsAndTheHalfLifeFlag) {
    // With all four texts empty there are four refusals, and the carried half-life of 0 is not
    // above zero, which makes the fifth error and replaces the message. Carrying 45.5 instead
    // leaves one error and number_required. In the same way -4e38 overflows to minus infinity and
    // counts twice, while 4e38 counts once.
    const ScreeningCase cases[] = {
        {"accepted", {"1.5", "2", "250", "45.5"}, {}, S{}, M{}, 0, false},
        {"all empty from the start",
         {"", "", "", ""},
         {},
         S{refused, refused, refused, refused},
         M{number_required, number_required, number_required, must_be_positive},
         5,
         true},
        {"empty half-life keeps a carried positive value",
         {"1", "1", "1", ""},
         {0, 0, 0, 45.5f},
         S{ok, ok, ok, refused},
         M{"", "", "", number_required},
         1,
         true},
        {"zero half-life",
         {"1", "1", "1", "0"},
         {},
         S{ok, ok, ok, out},
         M{"", "", "", must_be_positive},
         1,
         false},
        {"negative half-life",
         {"1", "1", "1", "-3"},
         {},
         S{ok, ok, ok, out},
         M{"", "", "", must_be_positive},
         1,
         false},
        {"minus infinity counts twice",
         {"1", "1", "1", "-4e38"},
         {},
         S{ok, ok, ok, refused},
         M{"", "", "", must_be_positive},
         2,
         true},
        {"plus infinity counts once",
         {"1", "1", "1", "4e38"},
         {},
         S{ok, ok, ok, refused},
         M{"", "", "", number_required},
         1,
         true},
        {"koc at -5 has no model answer",
         {"1", "1", "-5", "10"},
         {},
         S{ok, ok, out, ok},
         M{"", "", no_model_answer, ""},
         1,
         false},
        {"koc just above -5 is kept", {"1", "1", "-4.9", "10"}, {}, S{}, M{}, 0, false},
        {"logical word in the first column",
         {"t", "1", "1", "10"},
         {},
         S{refused, ok, ok, ok},
         M{number_required, "", "", ""},
         1,
         false},
        {"logical word after a blank is read", {" t", "1", "1", "10"}, {}, S{}, M{}, 0, false},
        {"untouched fields keep their zeros",
         {",", "/", "2*", "2*"},
         {},
         S{ok, ok, ok, out},
         M{"", "", "", must_be_positive},
         1,
         false},
    };
    for (const ScreeningCase& c : cases) {
        const ScreenedFields s =
            screen_fields(texts(c.texts[0], c.texts[1], c.texts[2], c.texts[3]), c.carried);
        // All rows fail at the same source lines, so the label is what tells which row broke.
        EXPECT_EQ(s.statuses, c.statuses) << c.what;
        EXPECT_EQ(s.messages, c.messages) << c.what;
        EXPECT_EQ(s.errors, c.errors) << c.what;
        EXPECT_EQ(s.half_life_rejected, c.half_life_rejected) << c.what;
    }
}

// Four different carried values show up a value that lands in the wrong field. Only koc changes:
// its 5 becomes -1, which is still above the -5 limit, so no error is counted.
TEST(ScreenFields, ValuesTheReaderLeavesUntouchedAreCarried) {
    const ScreenedFields s = screen_fields(texts(",", "/", " t", "2*"), {3.0f, 4.0f, 5.0f, 6.0f});
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(s.inputs.application_rate, 3.0f);
    EXPECT_EQ(s.inputs.applications, 4.0f);
    EXPECT_EQ(s.inputs.koc, -1.0f);  // the word after a blank is read as true
    EXPECT_EQ(s.inputs.half_life, 6.0f);
}

// 1e39 is above the largest float, about 3.4e38. The refusal does not put the carried 0 back, so
// code using the inputs must look at the errors or statuses first.
TEST(ScreenFields, RejectedOverflowLeavesItsInfinity) {
    const ScreenedFields s = screen_fields(texts("1e39", "1", "1", "10"), {});
    EXPECT_EQ(s.messages[rate_field], number_required);
    EXPECT_TRUE(std::isinf(s.inputs.application_rate));
}

}  // namespace
}  // namespace tolvane
