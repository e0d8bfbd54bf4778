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

struct Case {
    std::string text;  // start of the field, the rest blank
    ReadStatus status;
    std::optional<std::uint32_t> bits;  // nullopt: target untouched
};

const std::optional<std::uint32_t> untouched = std::nullopt;
std::optional<std::uint32_t> stored(float value) { return bits_of(value); }
constexpr float inf = std::numeric_limits<float>::infinity();

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        }
    }
    return out.size() > 80 ? out.substr(0, 80) + "..." : out;
}

void expect_table(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("field text: [" + printable(c.text) + "]");
        const testing_support::ReadResult result = read_text(c.text);
        EXPECT_EQ(result.status, c.status);
        if (c.bits) {
            ASSERT_TRUE(result.stored_bits.has_value()) << "target untouched";
            EXPECT_EQ(*result.stored_bits, *c.bits) << std::hex << "got 0x" << *result.stored_bits
                                                    << " expected 0x" << *c.bits;
        } else {
            EXPECT_FALSE(result.stored_bits.has_value())
                << std::hex << "target written with 0x" << result.stored_bits.value_or(0);
        }
    }
}

TEST(ReadFreeFormReal, EdgeCases) {
    expect_table({
        {"2.5", READ_OK, stored(2.5f)},
        {"   -12.75", READ_OK, stored(-12.75f)},
        {"", READ_END_OF_FIELD, untouched},
        {"0.1", READ_OK, 0x3DCCCCCDu},
        {"16777217", READ_OK, stored(16777216.0f)},
        {"1e3", READ_OK, stored(1000.0f)},
        {"1.5D-2", READ_OK, 0x3C75C28Fu},
        {"2q2", READ_OK, stored(200.0f)},
        {".5", READ_OK, stored(0.5f)},
        {"7.", READ_OK, stored(7.0f)},
        {"1E", READ_OK, stored(1.0f)},
        {"1+5", READ_OK, stored(100000.0f)},
        {"2.5-3", READ_OK, 0x3B23D70Au},
        {"-0", READ_OK, 0x80000000u},
        {"0e999999999", READ_OK, 0x00000000u},
        {"12,5", READ_OK, stored(12.0f)},
        {"1 000", READ_OK, stored(1.0f)},
        {"5 apples", READ_OK, stored(5.0f)},
        {"5apples", READ_SYNTAX_ERROR, untouched},
        {"- 5", READ_SYNTAX_ERROR, untouched},
        {"1.2.3", READ_SYNTAX_ERROR, untouched},
        {"NaN", READ_SYNTAX_ERROR, untouched},
        {"Infinity", READ_SYNTAX_ERROR, untouched},
        {"$5", READ_SYNTAX_ERROR, untouched},
        {"5%", READ_SYNTAX_ERROR, untouched},
        {",", READ_OK, untouched},
        {", 5", READ_OK, untouched},
        {"/", READ_OK, untouched},
        {"3*", READ_OK, untouched},
        {"2*7.5", READ_OK, stored(7.5f)},
        {"*5", READ_SYNTAX_ERROR, untouched},
        {"1.5*3", READ_CONVERSION_ERROR, untouched},
        {"1E5.5", READ_CONVERSION_ERROR, 0x00000000u},
        {"1+5+3", READ_CONVERSION_ERROR, 0x00000000u},
        {"1e39", READ_CONVERSION_ERROR, stored(inf)},
        {"-4e38", READ_CONVERSION_ERROR, stored(-inf)},
        {"3.4028235e38", READ_OK, 0x7F7FFFFFu},
        {"1e-40", READ_OK, 0x000116C2u},
        {"1e-45", READ_OK, 0x00000001u},
        {"1e-50", READ_OK, 0x00000000u},
        {"T", READ_OK, stored(-1.0f)},
        {"true", READ_OK, stored(-1.0f)},
        {" t", READ_OK, stored(-1.0f)},
        {"five", READ_OK, stored(0.0f)},
        {".false.", READ_OK, stored(0.0f)},
        {"'5'", READ_CONVERSION_ERROR, untouched},
        {"\"5", READ_SYNTAX_ERROR, untouched},
        {"(1.5, 2)", READ_OK, stored(1.5f)},
        {"(1.5)", READ_SYNTAX_ERROR, stored(1.5f)},
    });
}

TEST(ReadFreeFormReal, RangeGoesByMagnitudeAlone) {
    expect_table({
        {"." + std::string(46, '0') + "1", READ_OK, 0x00000000u},
        {"4" + std::string(40, '0') + "E-2", READ_CONVERSION_ERROR, stored(inf)},
    });
}

TEST(ReadFreeFormReal, ValueIsLocatedAfterBlanksTabsAndLineFeeds) {
    expect_table({
        {"\t\n 2.5", READ_OK, stored(2.5f)},
        {std::string(255, ' ') + "7", READ_OK, stored(7.0f)},
        {"\t\n\t", READ_END_OF_FIELD, untouched},
        {"\r2.5", READ_SYNTAX_ERROR, untouched},  // a carriage return is no blank
        {std::string("\0", 1) + "1", READ_SYNTAX_ERROR, untouched},
        {"\x01", READ_SYNTAX_ERROR, untouched},
    });
}

TEST(ReadFreeFormReal, ScanStopsAtTheFirstMisplacedCharacter) {
    expect_table({
        {"+-5", READ_SYNTAX_ERROR, untouched},
        {"+.-5", READ_SYNTAX_ERROR, untouched},
        {"e5", READ_SYNTAX_ERROR, untouched},
        {".e5", READ_SYNTAX_ERROR, untouched},
        {"+E5", READ_SYNTAX_ERROR, untouched},
        {"1e5e", READ_SYNTAX_ERROR, untouched},
        {"1d2Q", READ_SYNTAX_ERROR, untouched},
        {".", READ_SYNTAX_ERROR, untouched},
        {"+", READ_SYNTAX_ERROR, untouched},
        {"5-", READ_SYNTAX_ERROR, untouched},
        {"1E+", READ_SYNTAX_ERROR, untouched},
        {"1\r", READ_SYNTAX_ERROR, untouched},
        {"1\n2", READ_SYNTAX_ERROR, untouched},
        {"5(", READ_SYNTAX_ERROR, untouched},
        {"5_000", READ_SYNTAX_ERROR, untouched},
        {"0x1p3", READ_SYNTAX_ERROR, untouched},
        {"1.5\x80", READ_SYNTAX_ERROR, untouched},
        {"1.5\xFF", READ_SYNTAX_ERROR, untouched},
        {"12'", READ_SYNTAX_ERROR, untouched},
        {"-\t5", READ_SYNTAX_ERROR, untouched},
        {std::string(255, ' ') + ".", READ_SYNTAX_ERROR, untouched},
        {std::string(255, ' ') + "-", READ_SYNTAX_ERROR, untouched},
        // Terminators end the number; what follows is not read.
        {"1.5\t?", READ_OK, stored(1.5f)},
        {"1.5/x", READ_OK, stored(1.5f)},
        {"1.5)x", READ_OK, stored(1.5f)},
        {"+.5", READ_OK, stored(0.5f)},
        {"-5.E+1", READ_OK, stored(-50.0f)},
        {std::string(255, ' ') + "9", READ_OK, stored(9.0f)},
    });
}

TEST(ReadFreeFormReal, RepeatCountsAreCheckedAndSkipped) {
    std::string chain;
    while (chain.size() + 2 <= 254) chain += "1*";
    chain += "9";
    std::string counts_to_the_end;
    while (counts_to_the_end.size() < 256) counts_to_the_end += "7*";
    expect_table({
        {"2*,", READ_OK, untouched},
        {"2*/", READ_OK, untouched},
        {"2*T", READ_OK, stored(-1.0f)},
        {"2*3*4", READ_OK, stored(4.0f)},
        {"2*\t5", READ_OK, untouched},
        {"2*\n5", READ_OK, stored(5.0f)},  // a line feed is skipped as before any value
        {"2*\n", READ_END_OF_FIELD, untouched},
        {"0*5", READ_OK, stored(5.0f)},
        {"-3*5", READ_OK, stored(5.0f)},
        {"+0003*5", READ_OK, stored(5.0f)},
        {"2147483647*1", READ_OK, stored(1.0f)},
        {"-2147483648*1", READ_OK, stored(1.0f)},
        {"00000000000000000002*1", READ_OK, stored(1.0f)},
        {"2147483648*1", READ_CONVERSION_ERROR, untouched},
        {"-2147483649*1", READ_CONVERSION_ERROR, untouched},
        {"99999999999*3", READ_CONVERSION_ERROR, untouched},
        {"1e2*3", READ_CONVERSION_ERROR, untouched},
        {"5-3*3", READ_CONVERSION_ERROR, untouched},
        {"+*5", READ_SYNTAX_ERROR, untouched},
        {"2*x", READ_SYNTAX_ERROR, untouched},
        {"2*)", READ_SYNTAX_ERROR, untouched},
        {"2**5", READ_SYNTAX_ERROR, untouched},
        {"2*'a'", READ_CONVERSION_ERROR, untouched},
        {"2*(1.5,2)", READ_OK, stored(1.5f)},
        {"2*1e39", READ_CONVERSION_ERROR, stored(inf)},
        {std::string(254, ' ') + "3*", READ_OK, untouched},
        {chain, READ_OK, stored(9.0f)},
        {counts_to_the_end.substr(0, 256), READ_OK, untouched},
    });
}

TEST(ReadFreeFormReal, LogicalWordsDecideByTheirLetter) {
    expect_table({
        {"Tx9", READ_OK, stored(-1.0f)},
        {".TRUE.", READ_OK, stored(-1.0f)},
        {".t", READ_OK, stored(-1.0f)},
        {"f", READ_OK, stored(0.0f)},
        {"false", READ_OK, stored(0.0f)},
        {".F.", READ_OK, stored(0.0f)},
        {"F5", READ_OK, 0x00000000u},
        {".x", READ_SYNTAX_ERROR, untouched},
        {"+T", READ_SYNTAX_ERROR, untouched},
    });
}

TEST(ReadFreeFormReal, QuotedStringsAreNeverConverted) {
    expect_table({
        {"'it''s'", READ_CONVERSION_ERROR, untouched},
        {"''", READ_CONVERSION_ERROR, untouched},
        {"\"a'b\"", READ_CONVERSION_ERROR, untouched},
        {"'abc", READ_SYNTAX_ERROR, untouched},
        {"'a\nb'", READ_SYNTAX_ERROR, untouched},
        {std::string("'a\0b'", 5), READ_SYNTAX_ERROR, untouched},
        {"'a\rb'", READ_CONVERSION_ERROR, untouched},
        {std::string(255, ' ') + "'", READ_SYNTAX_ERROR, untouched},
        {"'" + std::string(253, 'a') + "''", READ_SYNTAX_ERROR, untouched},
        {"'" + std::string(254, 'a') + "'", READ_CONVERSION_ERROR, untouched},
    });
}

TEST(ReadFreeFormReal, ParenthesisedPairs) {
    expect_table({
        {"( 1.5 ,\r\n-2.5e3 )", READ_OK, stored(1.5f)},
        {"(1.5,+2.25d10)", READ_OK, stored(1.5f)},
        {"(-1.5,2)junk", READ_OK, stored(-1.5f)},
        {"(1e-50,1)", READ_OK, 0x00000000u},
        {"(", READ_END_OF_FIELD, untouched},
        {"( \t\n", READ_END_OF_FIELD, untouched},
        {"(,5)", READ_OK, untouched},
        {"(/", READ_OK, untouched},
        {"(T,F)", READ_OK, stored(-1.0f)},
        {"(.f", READ_OK, stored(0.0f)},
        {"(2*3, x", READ_OK, stored(3.0f)},  // the rest after a repeat count is not examined
        {"(2* ", READ_OK, untouched},
        {"(2*(1,2)", READ_OK, stored(1.0f)},
        {"('a')", READ_CONVERSION_ERROR, untouched},
        {"()", READ_SYNTAX_ERROR, untouched},
        {"((1,2)", READ_SYNTAX_ERROR, untouched},
        {"(5x,1)", READ_SYNTAX_ERROR, untouched},
        {"(1.5*2)", READ_CONVERSION_ERROR, untouched},
        // A conversion error of the first number outranks the rest.
        {"(1e39,2)", READ_CONVERSION_ERROR, stored(inf)},
        {"(1E5.5, x", READ_CONVERSION_ERROR, 0x00000000u},
        // Wrong closing parts keep the first number stored.
        {"(1.5 2)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2 3)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2x)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,.5)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2.)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2E)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2E+3)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,--2)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5/2)", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1e-50)", READ_SYNTAX_ERROR, 0x00000000u},
    });
}

// Our choice for pairs the field ends inside: like any other incomplete
// closing part they are syntax errors, and the first number stays stored.
TEST(ReadFreeFormReal, PairCutShortByTheFieldEndIsASyntaxError) {
    expect_table({
        {"(1.5", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5    ", READ_SYNTAX_ERROR, stored(1.5f)},
        {std::string(252, ' ') + "(1.5", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5,2", READ_SYNTAX_ERROR, stored(1.5f)},
        {"(1.5, 2 \r\n", READ_SYNTAX_ERROR, stored(1.5f)},
        {std::string(250, ' ') + "(1,2.5", READ_SYNTAX_ERROR, stored(1.0f)},
        {std::string(249, ' ') + "(1,2.5)", READ_OK, stored(1.0f)},
    });
}

TEST(ReadFreeFormReal, FormErrorsStorePositiveZero) {
    expect_table({
        {"1E.5", READ_CONVERSION_ERROR, 0x00000000u},
        {"1E5+3", READ_CONVERSION_ERROR, 0x00000000u},
        {"1+5E3", READ_CONVERSION_ERROR, 0x00000000u},
        {"-1E5.5", READ_CONVERSION_ERROR, 0x00000000u},
        {"0E5.5", READ_CONVERSION_ERROR, 0x00000000u},
        {"5+.3", READ_CONVERSION_ERROR, 0x00000000u},
        // A mantissa needs a digit; an exponent alone is no number.
        {".+5", READ_CONVERSION_ERROR, 0x00000000u},
    });
}

TEST(ReadFreeFormReal, ZerosAndExponentRange) {
    expect_table({
        {"000", READ_OK, 0x00000000u},
        {"-0.000e-99999999", READ_OK, 0x80000000u},
        {"0.0+5", READ_OK, 0x00000000u},
        {"1e0000038", READ_OK, stored(1e38f)},
        {"1e0000039", READ_CONVERSION_ERROR, stored(inf)},
        {"1e999999", READ_CONVERSION_ERROR, stored(inf)},
        {"1e9999999", READ_CONVERSION_ERROR, stored(inf)},
        {"-1e9999999", READ_CONVERSION_ERROR, stored(-inf)},
        {"1e-9999999", READ_OK, 0x00000000u},
        {"-1e-9999999", READ_OK, 0x80000000u},
        {"-1e-50", READ_OK, 0x80000000u},
        {"0.0000000000000000000000000000000000000001e78", READ_OK, stored(1e38f)},
        {"9.99999e38", READ_CONVERSION_ERROR, stored(inf)},
        {"3.40282357e38", READ_CONVERSION_ERROR, stored(inf)},
        {"3.40282356e38", READ_OK, 0x7F7FFFFFu},
        {"-3.4028235e38", READ_OK, 0xFF7FFFFFu},
        {"1.17549435e-38", READ_OK, 0x00800000u},
        {"1.1754942e-38", READ_OK, 0x007FFFFFu},
        {"7.0064923e-46", READ_OK, 0x00000000u},
        {"7.0064924e-46", READ_OK, 0x00000001u},
        {"-1e-45", READ_OK, 0x80000001u},
        {"1.401298464324817070923729583289916e-45", READ_OK, 0x00000001u},
        {"1.40129846e-45", READ_OK, 0x00000001u},
        // The extremes of the scale: 10^38 and the smallest scales of the two-step path.
        {"1" + std::string(38, '0'), READ_OK, stored(1e38f)},
        {"99e-47", READ_OK, 0x00000001u},
        {"12e-47", READ_OK, 0x00000000u},
        {"999999999999999999999999999e-72", READ_OK, 0x00000001u},
        {"9999999999999999999999999999e-73", READ_OK, 0x00000001u},
        {"-" + std::string(27, '9') + "e-71", READ_OK, 0x80000007u},
        {"." + std::string(44, '0') + std::string(40, '7'), READ_OK, 0x00000006u},
    });
}

TEST(ReadFreeFormReal, NearestPowersOfTenAreCorrectlyRounded) {
    for (int e = smallest_direct_power; e <= largest_direct_power; ++e) {
        const std::string text = "1e" + std::to_string(e);
        EXPECT_EQ(nearest_power_of_ten(e), std::strtod(text.c_str(), nullptr)) << text;
    }
    EXPECT_EQ(nearest_ten_to_minus_66, std::strtod("1e-66", nullptr));
    EXPECT_EQ(nearest_ten_to_minus_85, std::strtod("1e-85", nullptr));
}

}  // namespace
}  // namespace tolvane
