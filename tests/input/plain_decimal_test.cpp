// The reader's shortcut for plain numbers must give exactly what the full
// reading gives, wherever it gives anything, and must take the numbers people
// type, or it buys nothing.
#include "input/plain_decimal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "read_test_support.h"
#include "input/convert_number_token.h"
#include "input/field_text.h"
#include "input/number_token.h"

namespace tolvane {
namespace {

using testing_support::bits_of;
using testing_support::generated_case_divisor;

// The full reading of the token at `start`, as the reader makes it without
// the shortcut: nothing when it would be no plain value (a syntax error, a
// repeat count, or any status but ok).
std::optional<float> full_reading(const FieldText& field, std::size_t start) {
    const NumberToken token = scan_number_token(field, start);
    if (!token.well_formed || token.ends_in_asterisk) return std::nullopt;
    const NumberConversion conversion = convert_number_token(token, field);
    if (conversion.status != ReadStatus::ok) return std::nullopt;
    return conversion.value;
}

// Where the shortcut gives a value, the full reading gives the same bits, and
// so does the reader as a whole; checked at the field's start and with the
// text moved to the end of the field.
::testing::AssertionResult agrees_with_full_reading(std::string_view text) {
    for (const bool at_end : {false, true}) {
        if (at_end && text.size() > FieldText::size) continue;
        const std::size_t start = at_end ? FieldText::size - text.size() : 0;
        const FieldText field = field_text_from(std::string(start, ' ') + std::string(text));
        const std::optional<float> shortcut = read_plain_decimal(field, start);
        if (!shortcut) continue;
        const std::optional<float> full = full_reading(field, start);
        if (!full || bits_of(*full) != bits_of(*shortcut)) {
            return ::testing::AssertionFailure()
                   << "[" << text << "]" << (at_end ? " at the end" : "") << ": shortcut " << *shortcut
                   << ", full reading " << (full ? std::to_string(*full) : "none");
        }
        const testing_support::ReadResult read = testing_support::read_field(field);
        if (read.status != ReadStatus::ok || read.stored_bits != bits_of(*shortcut)) {
            return ::testing::AssertionFailure()
                   << "[" << text << "]: the reader disagrees with its shortcut";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PlainDecimal, TakesTheNumbersPeopleTypeAndReadsThemAsTheFullReadingDoes) {
    for (const std::string_view text : {"45.5",
                                        "1.5D-2",
                                        "12000",
                                        "0.5",
                                        ".5",
                                        "7.",
                                        "-3.25",
                                        "+1.0E+03",
                                        "1e5",
                                        "2.5q-1",
                                        "1E",
                                        "1.5-3",
                                        "1.5+3",
                                        "0",
                                        "-0.0",
                                        "000000000000000123456789",
                                        "0.000000000012345",
                                        "123456789",
                                        "9.99999999e37",
                                        "1e-36",
                                        "1e-37",
                                        "45.5,",
                                        "45.5/",
                                        "45.5)",
                                        "45.5\t",
                                        "12000 kg"}) {
        const FieldText field = field_text_from(text);
        EXPECT_TRUE(read_plain_decimal(field, 0).has_value()) << "[" << text << "]";
        EXPECT_TRUE(agrees_with_full_reading(text));
    }
    EXPECT_EQ(bits_of(*read_plain_decimal(field_text_from("-0.0"), 0)), bits_of(-0.0f));
}

// Everything else is the full reading's alone: other statuses, repeat counts,
// more digits than the shortcut keeps, and values near the ends of the float
// range (too large, subnormal or too small).
TEST(PlainDecimal, LeavesEverythingElseToTheFullReading) {
    for (const std::string_view text :
         {"",      "T",     ".T",    ",",      "/",          "(1.5,2)",    "'1'",          "2*7.5",
          "2*",    ".",     "-",     "+.",     "1E+",        "1+",         "1D-",          "1..2",
          "1.2.3", "1EE5",  "1E5E",  "12a",    "1\r",        "1234567890", "0.1234567891", "1E00005",
          "1e39",  "1e-38", "1e-40", "3.5e38", "99999999999"}) {
        EXPECT_FALSE(read_plain_decimal(field_text_from(text), 0).has_value()) << "[" << text << "]";
    }
}

// Many generated tokens: short mixtures of the characters of numbers, and
// typed decimals with every exponent form around the ends of the range.
TEST(PlainDecimal, AgreesWithTheFullReadingOnGeneratedTokens) {
    std::mt19937_64 random(17);
    const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const std::string_view characters = "0123456789+-.eEdDqQ*,/ )\t";
    for (int i = 0; i < 300'000 / generated_case_divisor; ++i) {
        std::string text;
        if (i % 2 == 0) {
            const unsigned length = 1 + below(14);
            for (unsigned k = 0; k < length; ++k)
                text += characters[below(static_cast<unsigned>(characters.size()))];
        } else {
            text = std::string(below(3), '0') + std::to_string(random() % 1'000'000'000'000ull);
            if (below(2) == 0) text.insert(below(static_cast<unsigned>(text.size()) + 1), ".");
            if (below(2) == 0) {
                text += std::string(1, "eEdDqQ+-"[below(8)]) + (below(2) == 0 ? "-" : "") +
                        std::to_string(below(60));
            }
            if (below(2) == 0) text.insert(0, "-");
        }
        ASSERT_TRUE(agrees_with_full_reading(text));
    }
}

}  // namespace
}  // namespace tolvane
