/*
 * Checks the reader on fixed fields whose outcome is written out by hand. Each table row gives the
 * text, the expected status and the expected bits of the target, and one helper reads every row
 * and compares both. Status and bits are separate because some errors store a value and some
 * successes store none. Bits are compared instead of floats so that the two zeros stay distinct.
 * The last test leaves the reader aside and compares the power-of-ten constants with the C
 * library.
 */
#include "input/read_free_form_real.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <ios>

#include "input/decimal_powers.h"
#include "read_test_support.h"

namespace tolvane {
namespace {

using testing_support::bits_of;
using testing_support::read_text;

// Any status can go with either kind of bits: "1e39" is a conversion error that stores infinity,
// while "," succeeds and leaves the target alone.
struct Case {
    std::string text;  // start of the field, the rest blank
    ReadStatus status;
    std::optional<std::uint32_t> bits;  // nullopt: target untouched
};

const std::optional<std::uint32_t> untouched = std::nullopt;
// Gives the exact pattern, so stored(0.0f) does not match a negative zero. Rows use hex literals
// where the pattern itself is the point.
std::optional<std::uint32_t> stored(float value) { return bits_of(value); }
constexpr float inf = std::numeric_limits<float>::infinity();

// Makes control characters and bytes above 126 visible in failure messages; a line feed appears as
// \x0A.
std::string printable(const std::string& text) {
    std::string out;
    // The unsigned type matters: with a signed char, byte 0x80 would be negative, and the shift
    // below would give a negative index.
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        }
    }
    // Rows that push a value to the field's end start with some 250 blanks, so long texts are cut
    // to 80 characters in the message.
    return out.size() > 80 ? out.substr(0, 80) + "..." : out;
}

// A wrong status or value is reported and the table goes on. A missing store ends the table, since
// ASSERT_TRUE returns from this function, and the rows after it are not read.
void expect_table(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the row in each failure reported during this pass of the loop.
        SCOPED_TRACE("field text: [" + printable(c.text) + "]");
        const testing_support::ReadResult result = read_text(c.text);
        EXPECT_EQ(result.status, c.status);
        if (c.bits) {
            // Must come before the comparison below, which dereferences the optional.
            ASSERT_TRUE(result.stored_bits.has_value()) << "target untouched";
            EXPECT_EQ(*result.stored_bits, *c.bits)
                << std::hex << "got 0x" << *result.stored_bits << " expected 0x" << *c.bits;
        } else {
            EXPECT_FALSE(result.stored_bits.has_value())
                << std::hex << "target written with 0x" << result.stored_bits.value_or(0);
        }
    }
}

// One or two rows for each rule, with the later tests going deeper. "1E" is 1 because an exponent
// letter without digits counts as exponent zero, and "1+5" is 1e5 because a bare sign may start an
// exponent. "five" reads as 0 because a word starting with F is the logical false.
TEST(ReadFreeFormReal, EdgeCases) {
    // 16777217 is 2^24 + 1, midway between the floats 16777216 and 16777218; the tie goes to the
    // even one. "1E5.5" passes the scan and fails in conversion, so it stores zero, whereas
    // "1.2.3" already fails in the scan and stores nothing.
    expect_table({
        {"2.5", ReadStatus::ok, stored(2.5f)},
        {"   -12.75", ReadStatus::ok, stored(-12.75f)},
        {"", ReadStatus::end_of_field, untouched},
        {"0.1", ReadStatus::ok, 0x3DCCCCCDu},
        {"16777217", ReadStatus::ok, stored(16777216.0f)},
        {"1e3", ReadStatus::ok, stored(1000.0f)},
        {"1.5D-2", ReadStatus::ok, 0x3C75C28Fu},
        {"2q2", ReadStatus::ok, stored(200.0f)},
        {".5", ReadStatus::ok, stored(0.5f)},
        {"7.", ReadStatus::ok, stored(7.0f)},
        {"1E", ReadStatus::ok, stored(1.0f)},
        {"1+5", ReadStatus::ok, stored(100000.0f)},
        {"2.5-3", ReadStatus::ok, 0x3B23D70Au},
        {"-0", ReadStatus::ok, 0x80000000u},
        {"0e999999999", ReadStatus::ok, 0x00000000u},
        {"12,5", ReadStatus::ok, stored(12.0f)},
        {"1 000", ReadStatus::ok, stored(1.0f)},
        {"5 apples", ReadStatus::ok, stored(5.0f)},
        {"5apples", ReadStatus::syntax_error, untouched},
        {"- 5", ReadStatus::syntax_error, untouched},
        {"1.2.3", ReadStatus::syntax_error, untouched},
        {"NaN", ReadStatus::syntax_error, untouched},
        {"Infinity", ReadStatus::syntax_error, untouched},
        {"$5", ReadStatus::syntax_error, untouched},
        {"5%", ReadStatus::syntax_error, untouched},
        {",", ReadStatus::ok, untouched},
        {", 5", ReadStatus::ok, untouched},
        {"/", ReadStatus::ok, untouched},
        {"3*", ReadStatus::ok, untouched},
        {"2*7.5", ReadStatus::ok, stored(7.5f)},
        {"*5", ReadStatus::syntax_error, untouched},
        {"1.5*3", ReadStatus::conversion_error, untouched},
        {"1E5.5", ReadStatus::conversion_error, 0x00000000u},
        {"1+5+3", ReadStatus::conversion_error, 0x00000000u},
        {"1e39", ReadStatus::conversion_error, stored(inf)},
        {"-4e38", ReadStatus::conversion_error, stored(-inf)},
        {"3.4028235e38", ReadStatus::ok, 0x7F7FFFFFu},
        {"1e-40", ReadStatus::ok, 0x000116C2u},
        {"1e-45", ReadStatus::ok, 0x00000001u},
        {"1e-50", ReadStatus::ok, 0x00000000u},
        {"T", ReadStatus::ok, stored(-1.0f)},
        {"true", ReadStatus::ok, stored(-1.0f)},
        {" t", ReadStatus::ok, stored(-1.0f)},
        {"five", ReadStatus::ok, stored(0.0f)},
        {".false.", ReadStatus::ok, stored(0.0f)},
        {"'5'", ReadStatus::conversion_error, untouched},
        {"\"5", ReadStatus::syntax_error, untouched},
        {"(1.5, 2)", ReadStatus::ok, stored(1.5f)},
        {"(1.5)", ReadStatus::syntax_error, stored(1.5f)},
    });
}

// Neither the written exponent nor the number of digits may decide alone whether a value is out of
// range.
TEST(ReadFreeFormReal, RangeGoesByMagnitudeAlone) {
    // The first row is 1e-47 without an exponent and rounds to zero. The second is 4e40 times
    // 1e-2, that is 4e38, which is above the largest float despite its negative exponent.
    expect_table({
        {"." + std::string(46, '0') + "1", ReadStatus::ok, 0x00000000u},
        {"4" + std::string(40, '0') + "E-2", ReadStatus::conversion_error, stored(inf)},
    });
}

// A field with nothing but skipped characters gives end_of_field, while any other control
// character in front is a syntax error.
TEST(ReadFreeFormReal, ValueIsLocatedAfterBlanksTabsAndLineFeeds) {
    // 255 blanks put the "7" into the last of 256 places. The row with a NUL passes a length,
    // because a plain literal would end before it and give an empty text.
    expect_table({
        {"\t\n 2.5", ReadStatus::ok, stored(2.5f)},
        {std::string(255, ' ') + "7", ReadStatus::ok, stored(7.0f)},
        {"\t\n\t", ReadStatus::end_of_field, untouched},
        {"\r2.5", ReadStatus::syntax_error, untouched},  // a carriage return is no blank
        {std::string("\0", 1) + "1", ReadStatus::syntax_error, untouched},
        {"\x01", ReadStatus::syntax_error, untouched},
    });
}

// These errors are found before any conversion, so the target stays untouched, unlike the form
// errors that store zero.
TEST(ReadFreeFormReal, ScanStopsAtTheFirstMisplacedCharacter) {
    // "1E" is accepted but "1E+" is not: once an exponent has a sign, a digit must follow. "5-"
    // fails for the same reason. A tab ends a finished number, yet in "-" followed by a tab there
    // is no digit so far, and the sign alone is an error.
    expect_table({
        {"+-5", ReadStatus::syntax_error, untouched},
        {"+.-5", ReadStatus::syntax_error, untouched},
        {"e5", ReadStatus::syntax_error, untouched},
        {".e5", ReadStatus::syntax_error, untouched},
        {"+E5", ReadStatus::syntax_error, untouched},
        {"1e5e", ReadStatus::syntax_error, untouched},
        {"1d2Q", ReadStatus::syntax_error, untouched},
        {".", ReadStatus::syntax_error, untouched},
        {"+", ReadStatus::syntax_error, untouched},
        {"5-", ReadStatus::syntax_error, untouched},
        {"1E+", ReadStatus::syntax_error, untouched},
        {"1\r", ReadStatus::syntax_error, untouched},
        {"1\n2", ReadStatus::syntax_error, untouched},
        {"5(", ReadStatus::syntax_error, untouched},
        {"5_000", ReadStatus::syntax_error, untouched},
        {"0x1p3", ReadStatus::syntax_error, untouched},
        {"1.5\x80", ReadStatus::syntax_error, untouched},
        {"1.5\xFF", ReadStatus::syntax_error, untouched},
        {"12'", ReadStatus::syntax_error, untouched},
        {"-\t5", ReadStatus::syntax_error, untouched},
        {std::string(255, ' ') + ".", ReadStatus::syntax_error, untouched},
        {std::string(255, ' ') + "-", ReadStatus::syntax_error, untouched},
        // Terminators end the number; what follows is not read.
        {"1.5\t?", ReadStatus::ok, stored(1.5f)},
        {"1.5/x", ReadStatus::ok, stored(1.5f)},
        {"1.5)x", ReadStatus::ok, stored(1.5f)},
        {"+.5", ReadStatus::ok, stored(0.5f)},
        {"-5.E+1", ReadStatus::ok, stored(-50.0f)},
        {std::string(255, ' ') + "9", ReadStatus::ok, stored(9.0f)},
    });
}

TEST(ReadFreeFormReal, RepeatCountsAreCheckedAndSkipped) {
    // Grows to 254 characters, which is 127 counts; with the "9" the chain has 255, so a blank
    // still ends the number.
    std::string chain;
    while (chain.size() + 2 <= 254) chain += "1*";
    chain += "9";
    // 128 counts of two characters fill the field exactly, so the last star stands in the last
    // place and no value follows it: a null value.
    std::string counts_to_the_end;
    while (counts_to_the_end.size() < 256) counts_to_the_end += "7*";
    // A count must be an integer from -2147483648 to 2147483647; one step beyond either limit is a
    // conversion error. Its size has no effect on the value, so zero and negative counts are
    // skipped like others. A blank or tab after the star means a null value. "5-3*3" fails because
    // "5-3" is a real number with exponent -3.
    expect_table({
        {"2*,", ReadStatus::ok, untouched},
        {"2*/", ReadStatus::ok, untouched},
        {"2*T", ReadStatus::ok, stored(-1.0f)},
        {"2*3*4", ReadStatus::ok, stored(4.0f)},
        {"2*\t5", ReadStatus::ok, untouched},
        {"2*\n5", ReadStatus::ok, stored(5.0f)},  // a line feed is skipped as before any value
        {"2*\n", ReadStatus::end_of_field, untouched},
        {"0*5", ReadStatus::ok, stored(5.0f)},
        {"-3*5", ReadStatus::ok, stored(5.0f)},
        {"+0003*5", ReadStatus::ok, stored(5.0f)},
        {"2147483647*1", ReadStatus::ok, stored(1.0f)},
        {"-2147483648*1", ReadStatus::ok, stored(1.0f)},
        {"00000000000000000002*1", ReadStatus::ok, stored(1.0f)},
        {"2147483648*1", ReadStatus::conversion_error, untouched},
        {"-2147483649*1", ReadStatus::conversion_error, untouched},
        {"99999999999*3", ReadStatus::conversion_error, untouched},
        {"1e2*3", ReadStatus::conversion_error, untouched},
        {"5-3*3", ReadStatus::conversion_error, untouched},
        {"+*5", ReadStatus::syntax_error, untouched},
        {"2*x", ReadStatus::syntax_error, untouched},
        {"2*)", ReadStatus::syntax_error, untouched},
        {"2**5", ReadStatus::syntax_error, untouched},
        {"2*'a'", ReadStatus::conversion_error, untouched},
        {"2*(1.5,2)", ReadStatus::ok, stored(1.5f)},
        {"2*1e39", ReadStatus::conversion_error, stored(inf)},
        {std::string(254, ' ') + "3*", ReadStatus::ok, untouched},
        {chain, ReadStatus::ok, stored(9.0f)},
        {counts_to_the_end.substr(0, 256), ReadStatus::ok, untouched},
    });
}

// The first letter, after an optional point, settles the value: T stores -1 and F stores 0.
TEST(ReadFreeFormReal, LogicalWordsDecideByTheirLetter) {
    // The rest of the word is not checked, so "Tx9" and "F5" are accepted. A sign in front makes
    // it a number, which "+T" is not.
    expect_table({
        {"Tx9", ReadStatus::ok, stored(-1.0f)},
        {".TRUE.", ReadStatus::ok, stored(-1.0f)},
        {".t", ReadStatus::ok, stored(-1.0f)},
        {"f", ReadStatus::ok, stored(0.0f)},
        {"false", ReadStatus::ok, stored(0.0f)},
        {".F.", ReadStatus::ok, stored(0.0f)},
        {"F5", ReadStatus::ok, 0x00000000u},
        {".x", ReadStatus::syntax_error, untouched},
        {"+T", ReadStatus::syntax_error, untouched},
    });
}

// A closed string is a conversion error and an unclosed one a syntax error; neither writes the
// target.
TEST(ReadFreeFormReal, QuotedStringsAreNeverConverted) {
    // A line feed or a NUL ends the string unclosed, but a carriage return is ordinary text. The
    // last two rows both fill 256 characters: after 253 letters the final two apostrophes count as
    // one doubled quote, so the string never closes, while after 254 letters the single apostrophe
    // closes it in the last place.
    expect_table({
        {"'it''s'", ReadStatus::conversion_error, untouched},
        {"''", ReadStatus::conversion_error, untouched},
        {"\"a'b\"", ReadStatus::conversion_error, untouched},
        {"'abc", ReadStatus::syntax_error, untouched},
        {"'a\nb'", ReadStatus::syntax_error, untouched},
        {std::string("'a\0b'", 5), ReadStatus::syntax_error, untouched},
        {"'a\rb'", ReadStatus::conversion_error, untouched},
        {std::string(255, ' ') + "'", ReadStatus::syntax_error, untouched},
        {"'" + std::string(253, 'a') + "''", ReadStatus::syntax_error, untouched},
        {"'" + std::string(254, 'a') + "'", ReadStatus::conversion_error, untouched},
    });
}

// Only the first number is stored; the second is checked for its form and then dropped.
TEST(ReadFreeFormReal, ParenthesisedPairs) {
    // The second number has a narrower form than the first: ".5", "2." and "2E" are fine as single
    // values but errors after the comma. An empty first part, as in "(,5)", is a null value, so
    // the target is untouched and the remainder is not examined. "((1,2)" is an error, yet after a
    // repeat count a new pair may open, as in "(2*(1,2)".
    expect_table({
        {"( 1.5 ,\r\n-2.5e3 )", ReadStatus::ok, stored(1.5f)},
        {"(1.5,+2.25d10)", ReadStatus::ok, stored(1.5f)},
        {"(-1.5,2)junk", ReadStatus::ok, stored(-1.5f)},
        {"(1e-50,1)", ReadStatus::ok, 0x00000000u},
        {"(", ReadStatus::end_of_field, untouched},
        {"( \t\n", ReadStatus::end_of_field, untouched},
        {"(,5)", ReadStatus::ok, untouched},
        {"(/", ReadStatus::ok, untouched},
        {"(T,F)", ReadStatus::ok, stored(-1.0f)},
        {"(.f", ReadStatus::ok, stored(0.0f)},
        {"(2*3, x", ReadStatus::ok, stored(3.0f)},  // the rest after a repeat count is not examined
        {"(2* ", ReadStatus::ok, untouched},
        {"(2*(1,2)", ReadStatus::ok, stored(1.0f)},
        {"('a')", ReadStatus::conversion_error, untouched},
        {"()", ReadStatus::syntax_error, untouched},
        {"((1,2)", ReadStatus::syntax_error, untouched},
        {"(5x,1)", ReadStatus::syntax_error, untouched},
        {"(1.5*2)", ReadStatus::conversion_error, untouched},
        // A conversion error of the first number outranks the rest.
        {"(1e39,2)", ReadStatus::conversion_error, stored(inf)},
        {"(1E5.5, x", ReadStatus::conversion_error, 0x00000000u},
        // Wrong closing parts keep the first number stored.
        {"(1.5 2)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2 3)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2x)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,.5)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2.)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2E)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2E+3)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,--2)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5/2)", ReadStatus::syntax_error, stored(1.5f)},
        {"(1e-50)", ReadStatus::syntax_error, 0x00000000u},
    });
}

// Our choice for pairs the field ends inside: like any other incomplete
// closing part they are syntax errors, and the first number stays stored.
TEST(ReadFreeFormReal, PairCutShortByTheFieldEndIsASyntaxError) {
    // The rows with leading blanks end exactly at the field's last place. 252 blanks and "(1.5"
    // make 256 characters, as do 249 blanks and "(1,2.5)"; the latter succeeds because its closing
    // parenthesis still fits.
    expect_table({
        {"(1.5", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5    ", ReadStatus::syntax_error, stored(1.5f)},
        {std::string(252, ' ') + "(1.5", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5,2", ReadStatus::syntax_error, stored(1.5f)},
        {"(1.5, 2 \r\n", ReadStatus::syntax_error, stored(1.5f)},
        {std::string(250, ' ') + "(1,2.5", ReadStatus::syntax_error, stored(1.0f)},
        {std::string(249, ' ') + "(1,2.5)", ReadStatus::ok, stored(1.0f)},
    });
}

// The sign is dropped here: "-1E5.5" stores 0x00000000, while a number that is merely too small,
// such as "-1e-50", keeps its minus.
TEST(ReadFreeFormReal, FormErrorsStorePositiveZero) {
    // The exponent must be an integer, so a point or a second exponent inside it is the error in
    // most rows. A zero mantissa does not excuse it, as "0E5.5" shows.
    expect_table({
        {"1E.5", ReadStatus::conversion_error, 0x00000000u},
        {"1E5+3", ReadStatus::conversion_error, 0x00000000u},
        {"1+5E3", ReadStatus::conversion_error, 0x00000000u},
        {"-1E5.5", ReadStatus::conversion_error, 0x00000000u},
        {"0E5.5", ReadStatus::conversion_error, 0x00000000u},
        {"5+.3", ReadStatus::conversion_error, 0x00000000u},
        // A mantissa needs a digit; an exponent alone is no number.
        {".+5", ReadStatus::conversion_error, 0x00000000u},
    });
}

// A zero mantissa is zero whatever the exponent, and leading zeros in the exponent do not make it
// large.
TEST(ReadFreeFormReal, ZerosAndExponentRange) {
    // The smallest subnormal is 2^-149, about 1.4013e-45, and half of it about 7.00649232e-46. So
    // 7.0064923e-46 rounds to zero and 7.0064924e-46 to pattern 1. Likewise 99e-47 is 9.9e-46 and
    // rounds up, while 12e-47 is 1.2e-46 and vanishes. At the top, the limit lies near
    // 3.40282357e38: that text gives infinity, and 3.40282356e38 the largest float.
    expect_table({
        {"000", ReadStatus::ok, 0x00000000u},
        {"-0.000e-99999999", ReadStatus::ok, 0x80000000u},
        {"0.0+5", ReadStatus::ok, 0x00000000u},
        {"1e0000038", ReadStatus::ok, stored(1e38f)},
        {"1e0000039", ReadStatus::conversion_error, stored(inf)},
        {"1e999999", ReadStatus::conversion_error, stored(inf)},
        {"1e9999999", ReadStatus::conversion_error, stored(inf)},
        {"-1e9999999", ReadStatus::conversion_error, stored(-inf)},
        {"1e-9999999", ReadStatus::ok, 0x00000000u},
        {"-1e-9999999", ReadStatus::ok, 0x80000000u},
        {"-1e-50", ReadStatus::ok, 0x80000000u},
        {"0.0000000000000000000000000000000000000001e78", ReadStatus::ok, stored(1e38f)},
        {"9.99999e38", ReadStatus::conversion_error, stored(inf)},
        {"3.40282357e38", ReadStatus::conversion_error, stored(inf)},
        {"3.40282356e38", ReadStatus::ok, 0x7F7FFFFFu},
        {"-3.4028235e38", ReadStatus::ok, 0xFF7FFFFFu},
        {"1.17549435e-38", ReadStatus::ok, 0x00800000u},
        {"1.1754942e-38", ReadStatus::ok, 0x007FFFFFu},
        {"7.0064923e-46", ReadStatus::ok, 0x00000000u},
        {"7.0064924e-46", ReadStatus::ok, 0x00000001u},
        {"-1e-45", ReadStatus::ok, 0x80000001u},
        {"1.401298464324817070923729583289916e-45", ReadStatus::ok, 0x00000001u},
        {"1.40129846e-45", ReadStatus::ok, 0x00000001u},
        // The extremes of the scale: 10^38 and the smallest scales of the two-step path.
        {"1" + std::string(38, '0'), ReadStatus::ok, stored(1e38f)},
        {"99e-47", ReadStatus::ok, 0x00000001u},
        {"12e-47", ReadStatus::ok, 0x00000000u},
        {"999999999999999999999999999e-72", ReadStatus::ok, 0x00000001u},
        {"9999999999999999999999999999e-73", ReadStatus::ok, 0x00000001u},
        {"-" + std::string(27, '9') + "e-71", ReadStatus::ok, 0x80000007u},
        {"." + std::string(44, '0') + std::string(40, '7'), ReadStatus::ok, 0x00000006u},
    });
}

// An error in the last bit of a constant could shift a value that lies close to a rounding
// boundary, so equality is exact, with no tolerance.
TEST(ReadFreeFormReal, NearestPowersOfTenAreCorrectlyRounded) {
    // Both ends of the range are included, so a change to either bound is covered without editing
    // the test.
    for (int e = smallest_direct_power; e <= largest_direct_power; ++e) {
        // A negative e brings its own minus sign, giving "1e-5". The text has no decimal point, so
        // the locale cannot affect how strtod reads it.
        const std::string text = "1e" + std::to_string(e);
        EXPECT_EQ(nearest_power_of_ten(e), std::strtod(text.c_str(), nullptr)) << text;
    }
    // These two constants are not reached through nearest_power_of_ten, so they are compared by
    // name.
    EXPECT_EQ(nearest_ten_to_minus_66, std::strtod("1e-66", nullptr));
    EXPECT_EQ(nearest_ten_to_minus_85, std::strtod("1e-85", nullptr));
}

}  // namespace
}  // namespace tolvane
