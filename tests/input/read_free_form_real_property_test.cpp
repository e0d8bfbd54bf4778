// Properties over many generated fields: printed floats read back exactly,
// the text after the first value never matters, and the target is left
// untouched in exactly the outcomes that promise it.
#include "input/read_free_form_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <algorithm>
#include <initializer_list>
#include <ios>
#include <optional>
#include <string_view>

#include "read_test_support.h"
#include "reference_number_token.h"
#include "input/field_text.h"

namespace tolvane {
namespace {

using testing_support::bits_of;
using testing_support::generated_case_divisor;
using testing_support::read_field;
using testing_support::read_text;
using testing_support::ReadResult;

// Each test builds one with a fixed seed, so a failing run can be repeated. All draws come from
// the one engine, so adding, removing or reordering a draw changes every later field of that test.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}

    // Uniform from 0 to n - 1. n must be at least 1: for 0 the bound wraps to 4294967295 and the
    // result can be any 32-bit number.
    std::uint32_t below(std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }
    bool chance(std::uint32_t one_in) { return below(one_in) == 0; }
    std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }
    // The set must not be empty. A set given as a literal ends at its first NUL, so a NUL cannot
    // be picked this way and has to be built by hand.
    char pick(std::string_view from) { return from[below(static_cast<std::uint32_t>(from.size()))]; }

    // The length is drawn from 0 to max_length inclusive, so the result may be empty. A caller
    // that needs at least one character adds it itself.
    std::string repeat_of(std::string_view from, std::uint32_t max_length) {
        std::string out;
        const std::uint32_t length = below(max_length + 1);
        for (std::uint32_t i = 0; i < length; ++i) out += pick(from);
        return out;
    }

    // Uses just the three characters the reader skips before a value. A carriage return is left
    // out because in that place it is a syntax error.
    std::string leading_space() { return chance(2) ? "" : repeat_of(" \t\n", 12); }
    std::string junk(std::uint32_t max_length) {
        std::string out;
        const std::uint32_t length = below(max_length + 1);
        for (std::uint32_t i = 0; i < length; ++i) {
            // Half the characters come from those with a meaning in the grammar, so that
            // near-valid text is common; the others are any byte, NUL and values above 127
            // included.
            out += chance(2) ? pick("0123456789+-.eEdDqQ*,/()'\" \t\n\rTtFf") : static_cast<char>(below(256));
        }
        return out;
    }
    // Another count follows with a chance of one in four, so three fields in four have none.
    // Counts stay below 100000 and fit a 32-bit integer, which the reader demands; "-512*40*" is a
    // possible result.
    std::string repeat_counts() {
        std::string out;
        while (chance(4)) out += (chance(4) ? "-" : "") + std::to_string(below(100000)) + "*";
        return out;
    }

private:
    std::mt19937_64 engine_;
};

// Infinities and NaNs have all eight exponent bits set. The largest float, 0x7F7FFFFF, passes and
// 0x7F800000, infinity, does not.
bool is_finite_bits(std::uint32_t bits) { return (bits & 0x7F800000u) != 0x7F800000u; }

// The float printed with nine significant digits, in one of the many ways a
// person may type it.
std::string typed_float(float value, Generator& gen) {
    char buffer[64];
    // Zero is handled apart because its logarithm is minus infinity, which cannot be converted to
    // int. For the same reason the value must be finite.
    const int decimal_exponent =
        value == 0.0f ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::string text;
    if (gen.chance(3) && decimal_exponent >= -12 && decimal_exponent <= 15) {
        // The decimals make up nine digits with those before the point: 1234.5 has exponent 3 and
        // gets five, "1234.50000". From exponent 8 on none are printed. Nine significant digits
        // are enough to identify any float.
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 8 - decimal_exponent),
                      static_cast<double>(value));
        text = buffer;
    } else {
        std::snprintf(buffer, sizeof buffer, "%.8e", static_cast<double>(value));
        text = buffer;
        // The edits below rely on the printed shape: the sign stands at letter + 1 and the first
        // of at least two exponent digits at letter + 2, as in "1.50000000e+00".
        const std::size_t letter = text.find('e');
        switch (gen.below(6)) {
            case 0: break;
            case 1: text[letter] = gen.pick("EDdQq"); break;
            case 2: text.erase(letter, 1); break;  // an exponent with a bare sign
            case 3:
                // Turns "e-05" into "e-5" and "e+00" into "e+0". One digit always remains, since
                // printf writes at least two.
                if (text[letter + 2] == '0') text.erase(letter + 2, 1);
                break;
            // Up to seven extra zeros go between sign and digits, as in "e+0005", and must not
            // count towards the size of the exponent.
            case 4: text.insert(letter + 2, std::string(gen.below(8), '0')); break;
            default:
                // Only a plus may go; dropping a minus would change the value.
                if (text[letter + 1] == '+') text.erase(letter + 1, 1);
                break;
        }
    }
    // Extra zeros belong after a minus sign: "-1.5" may become "-0001.5". Negative zero is printed
    // with its sign too, so looking at the text is enough.
    const std::size_t digits_start = (text[0] == '-') ? 1 : 0;
    if (gen.chance(3)) text.insert(digits_start, std::string(1 + gen.below(20), '0'));
    // Added after the zeros so that the plus comes first, and never beside a minus.
    if (digits_start == 0 && gen.chance(4)) text.insert(0, "+");
    return text;
}

// A character that ends a number; text may follow it.
std::string terminator(Generator& gen) {
    // A line feed is not among these, because directly after a number it is a syntax error.
    switch (gen.below(5)) {
        case 0: return ",";
        case 1: return "/";
        case 2: return ")";
        case 3: return "\t";
        default: return " ";
    }
}

::testing::AssertionResult reads_back(std::uint32_t bits, Generator& gen) {
    // The pattern must be finite, as typed_float takes its logarithm. Callers filter random
    // patterns or stay below exponent field 255.
    const float value = std::bit_cast<float>(bits);
    std::string text = gen.leading_space() + gen.repeat_counts() + typed_float(value, gen);
    // The number may also run into the end of the field.
    if (gen.chance(4)) {
        // Blanks in front push the last character of the text into the last place of the field.
        // The min keeps the unsigned subtraction from wrapping when the text is longer than the
        // field.
        text.insert(0, FieldText::size - std::min(text.size(), FieldText::size), ' ');
    } else {
        text += terminator(gen) + gen.junk(10);
    }
    const ReadResult result = read_text(text);
    // Comparing bits rather than floats makes a lost sign of zero count as a failure, since 0.0f
    // == -0.0f holds.
    if (result.status == ReadStatus::ok && result.stored_bits == bits) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hex << "[" << text << "] status " << std::dec << result.status << std::hex << " read 0x"
           << result.stored_bits.value_or(0) << " for 0x" << bits;
}

TEST(ReadFreeFormRealProperty, EveryPrintedFloatReadsBackExactly) {
    Generator gen(20261216);
    // Random patterns over the whole range.
    for (int i = 0; i < 1'000'000 / generated_case_divisor; ++i) {
        // One random pattern in 256 is an infinity or NaN and is skipped.
        const std::uint32_t bits = gen.bits();
        if (is_finite_bits(bits)) {
            ASSERT_TRUE(reads_back(bits, gen));
        }
    }
    // Where ranges and rounding change: the subnormals and the smallest
    // normals, the largest values, and around every power of two.
    for (std::uint32_t bits = 0; bits < 0x01000000u; bits += 1 + gen.below(96 * generated_case_divisor)) {
        ASSERT_TRUE(reads_back(bits, gen));
        ASSERT_TRUE(reads_back(bits | 0x80000000u, gen));
    }
    // Covers the 65535 largest finite values one by one, next to the limit where reading turns to
    // infinity.
    for (std::uint32_t bits = 0x7F7FFFFFu; bits > 0x7F7F0000u; --bits) ASSERT_TRUE(reads_back(bits, gen));
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        // Beside the power of two itself (low part 0) these are its next two neighbours above, the
        // last two values before the next power, and the middle of the interval.
        for (std::uint32_t low : {0u, 1u, 2u, 0x7FFFFFu, 0x7FFFFEu, 0x400000u}) {
            ASSERT_TRUE(reads_back((exponent << 23) | low, gen));
        }
    }
}

// A whole first value followed by the text that may stand after it. Values
// that end without a terminator (a logical word, a pair, a null value) need
// none.
std::string first_value(Generator& gen) {
    switch (gen.below(10)) {
        // The mixture is usually malformed, which is fine: the test compares two reads and needs
        // no known outcome. The "1" makes sure the token is not empty.
        case 0: return gen.repeat_of("0123456789+-.eEdDqQ", 40) + "1" + terminator(gen);
        case 1:
            // Exponents run from -100 to 99. A picked sign followed by a negative number gives
            // "+-7", so malformed exponents occur as well.
            return gen.repeat_of("0123456789", 60) + gen.repeat_of(".", 1) + gen.repeat_of("0123456789", 60) +
                   gen.pick("eEdDqQ+-") + std::to_string(static_cast<int>(gen.below(200)) - 100) +
                   terminator(gen);
        // The mask clears the sign and the lowest exponent bit, so the exponent field can never be
        // all ones and the value is finite.
        case 2: return typed_float(std::bit_cast<float>(gen.bits() & 0x7F7FFFFFu), gen) + terminator(gen);
        case 3: return std::string(1, gen.pick("TtFf")) + gen.repeat_of("abcdefrRuUE.", 5);
        case 4: return "." + std::string(1, gen.pick("TtFf"));
        case 5: {
            const std::string inside = gen.repeat_of("ab 5'", 10);
            std::string quoted = "'";
            // Inner apostrophes are doubled so that the string ends at the last one. The character
            // after the closing quote is needed: otherwise following text that begins with an
            // apostrophe would be read as a doubled quote and prolong the string.
            for (char c : inside) quoted += c == '\'' ? "''" : std::string(1, c);
            return quoted + "'" + std::string(1, gen.pick(" ,/\t"));
        }
        case 6:
            return "(" + gen.leading_space() + typed_float(1.5f, gen) + gen.repeat_of(" \t\r\n", 3) + "," +
                   gen.repeat_of(" \r\n", 3) + std::to_string(gen.below(1000)) + gen.repeat_of(" ", 3) + ")";
        case 7: return std::string(1, gen.pick(",/)"));
        // No line feed here: after a count it is skipped and the value is sought behind it, so the
        // text that follows would matter.
        case 8: return std::to_string(gen.below(50)) + "*" + gen.pick(" \t");
        default: return gen.repeat_of("0123456789.", 10) + "1" + gen.pick("x_$%(\r\n\x80");
    }
}

TEST(ReadFreeFormRealProperty, TextAfterTheFirstValueNeverChangesTheResult) {
    Generator gen(7);
    for (int i = 0; i < 250'000 / generated_case_divisor; ++i) {
        const std::string value = gen.leading_space() + gen.repeat_counts() + first_value(gen);
        // A value that fills the field leaves no room for a rest, and the subtraction below needs
        // the value to be shorter.
        if (value.size() >= FieldText::size) continue;
        const std::string rest = gen.junk(static_cast<std::uint32_t>(FieldText::size - value.size()));
        const ReadResult alone = read_text(value);
        const ReadResult followed = read_text(value + rest);
        ASSERT_EQ(followed.status, alone.status)
            << "[" << ::testing::PrintToString(value) << "] then [" << ::testing::PrintToString(rest) << "]";
        // Compares the optionals, so a target untouched in one read and written in the other fails
        // too.
        ASSERT_EQ(followed.stored_bits, alone.stored_bits) << "[" << value << "] then [" << rest << "]";
    }
}

// Every outcome of the reader, built so that the outcome is known in advance.
struct Outcome {
    const char* name;
    ReadStatus status;
    // Independent of status: a number too large is a conversion error and still stores an
    // infinity.
    bool stores;
    // Builds the field from its first value on; the test itself puts blanks and repeat counts in
    // front.
    std::function<std::string(Generator&)> field;
};

std::string bad_character(Generator& gen) {
    // None of these can continue a number or end it properly. The letters d, e and q are missing
    // because they may start an exponent.
    return std::string(1, gen.pick("abcxyzAZ_$%#@!?(\"'\r\n\x01\x7F\x80\xFF"));
}

TEST(ReadFreeFormRealProperty, TargetIsUntouchedExactlyWhereTheOutcomePromises) {
    const std::vector<Outcome> outcomes = {
        {"number", ReadStatus::ok, true,
         [](Generator& g) {
             // Clearing the lowest exponent bit keeps the value finite and, unlike the mask in
             // first_value, leaves the sign random.
             return typed_float(std::bit_cast<float>(g.bits() & 0xFF7FFFFFu), g) + terminator(g) + g.junk(20);
         }},
        {"too small", ReadStatus::ok, true,
         [](Generator& g) {
             // Exponents from -50 down lie far below half the smallest subnormal, about 7e-46, so
             // the result is a stored zero and not an error.
             return std::string(g.chance(2) ? "-" : "") + "1e-" + std::to_string(50 + g.below(9999)) +
                    terminator(g);
         }},
        {"logical", ReadStatus::ok, true,
         [](Generator& g) { return std::string(1, g.pick("TtFf")) + g.junk(20); }},
        {"null", ReadStatus::ok, false, [](Generator& g) { return "," + g.junk(20); }},
        {"slash", ReadStatus::ok, false, [](Generator& g) { return "/" + g.junk(20); }},
        {"count then blank", ReadStatus::ok, false,
         [](Generator& g) { return std::to_string(g.below(99)) + "*" + g.pick(" \t") + g.junk(20); }},
        {"pair opened by a comma", ReadStatus::ok, false,
         [](Generator& g) { return "(" + g.leading_space() + "," + g.junk(20); }},
        {"empty", ReadStatus::end_of_field, false, [](Generator& g) { return g.repeat_of(" \t\n", 30); }},
        {"bad character", ReadStatus::syntax_error, false,
         [](Generator& g) { return g.repeat_of("0123456789.", 8) + "1" + bad_character(g) + g.junk(20); }},
        {"two signs", ReadStatus::syntax_error, false,
         [](Generator& g) {
             // No digit stands between the two signs, as in "12+-" or "12+.-", so the scan stops
             // at the second one.
             return g.repeat_of("0123456789", 3) + g.pick("+-") + g.repeat_of(".", 1) + g.pick("+-") +
                    g.junk(10);
         }},
        {"closing parenthesis first", ReadStatus::syntax_error, false,
         [](Generator& g) { return ")" + g.junk(20); }},
        {"unclosed quote", ReadStatus::syntax_error, false,
         [](Generator& g) {
             // The closing apostrophe appears only behind a NUL, which ends the string unclosed
             // just as a line feed does. Without either, the string runs to the end of the field.
             return "'" + g.repeat_of("ab5 ,()", 20) + (g.chance(2) ? "\n" : "") +
                    (g.chance(2) ? std::string(1, '\0') + "'" : "");
         }},
        {"pair of nothing", ReadStatus::syntax_error, false,
         [](Generator& g) { return "(" + g.leading_space() + g.pick("()") + g.junk(20); }},
        {"wrong closing part", ReadStatus::syntax_error, true,
         [](Generator& g) {
             // The number is stored before the closing part is examined, so "(12,x" fails with the
             // target already written.
             return "(" + std::to_string(g.below(999)) + g.pick(" ,") + g.pick(")x;(") + g.junk(20);
         }},
        {"count not an integer", ReadStatus::conversion_error, false,
         [](Generator& g) {
             // "12.3*" or "12+3*" holds a proper number but not an integer, so it is refused as a
             // count before any value is read.
             return std::to_string(g.below(99)) + g.pick(".eD+") + std::to_string(g.below(9)) + "*" +
                    g.junk(20);
         }},
        {"quoted string", ReadStatus::conversion_error, false,
         [](Generator& g) {
             const std::string quote(1, g.pick("'\""));
             std::string text = quote;
             for (char c : g.repeat_of("ab5 ,()'\"\r", 20))
                 text += c == quote[0] ? quote + quote : std::string(1, c);
             return text + quote + terminator(g) + g.junk(20);
         }},
        {"malformed number", ReadStatus::conversion_error, true,
         [](Generator& g) {
             // Texts such as "12e34-5" pass the scan, since each character is allowed, but form no
             // number. Zero is stored with the error.
             return std::to_string(g.below(999)) + g.pick("eE+-") + std::to_string(g.below(99)) +
                    g.pick("+-.") + "5" + terminator(g);
         }},
        {"too large", ReadStatus::conversion_error, true,
         [](Generator& g) {
             // The largest float is about 3.4e38, so 1e39 is the first power of ten that
             // overflows.
             return std::string(g.chance(2) ? "-" : "") + "1e" + std::to_string(39 + g.below(9999)) +
                    terminator(g);
         }},
    };
    Generator gen(99);
    for (const Outcome& outcome : outcomes) {
        for (int i = 0; i < 20'000 / generated_case_divisor; ++i) {
            // A count before a blank would itself be a null value.
            const std::string counts = outcome.status == ReadStatus::end_of_field ? "" : gen.repeat_counts();
            const std::string text = gen.leading_space() + counts + outcome.field(gen);
            const ReadResult result = read_text(text);
            ASSERT_EQ(result.status, outcome.status) << outcome.name << " [" << text << "]";
            // Checks only whether the target was written, not with which value.
            ASSERT_EQ(result.stored_bits.has_value(), outcome.stores) << outcome.name << " [" << text << "]";
        }
    }
}

// The scanner reads digits eight at a time where the field has eight
// characters left and one at a time near its end; in both places its
// description of a token must agree with a plain reading of the grammar.
TEST(ReadFreeFormRealProperty, ScannerAgreesWithAPlainReadingOfTheGrammar) {
    Generator gen(31);
    for (int i = 0; i < 200'000 / generated_case_divisor; ++i) {
        std::string token;
        switch (gen.below(5)) {
            case 0: token = gen.repeat_of("0123456789+-.eEdDqQ", 14) + gen.repeat_of("*", 1); break;
            case 1:
                // Up to 28 digits before the point and 24 after it let runs start, end and cross
                // the eight-digit steps at varying places.
                token = gen.repeat_of("+-", 1) + gen.repeat_of("0", 4) + gen.repeat_of("0123456789", 24) +
                        gen.repeat_of(".", 1) + gen.repeat_of("0123456789", 24) + gen.repeat_of("eEdDqQ", 1) +
                        gen.repeat_of("+-", 1) + gen.repeat_of("0", 3) + gen.repeat_of("0123456789", 8);
                break;
            // Values up to 3999999999 fall on both sides of 2147483647, the largest count that is
            // accepted.
            case 2: token = std::to_string(gen.bits() % 4000000000u) + gen.repeat_of("*", 1); break;
            // Long enough for the 64-bit value of the digits to wrap, even to zero.
            case 3:
                // 10^64 is a multiple of 2^64, so from 64 zeros on the wrapped value is exactly 0
                // although the number is not.
                token = gen.repeat_of("0", 12) + std::string(1, gen.pick("123456789")) +
                        std::string(40 + gen.below(60), '0') + gen.repeat_of(".", 1) +
                        gen.repeat_of("0123456789", 9);
                break;
            default: token = typed_float(std::bit_cast<float>(gen.bits() & 0xFF7FFFFFu), gen); break;
        }
        const std::string followed = token + (gen.chance(2) ? gen.junk(6) : "");
        const FieldText at_start = field_text_from(followed);
        ASSERT_EQ(testing_support::token_mismatch(at_start, 0), "") << "[" << followed << "]";
        if (token.size() <= FieldText::size) {
            // Right-aligns the token so that its last digits are read one at a time and the
            // field's end, not a character, stops it.
            const std::size_t start = FieldText::size - token.size();
            const FieldText at_end = field_text_from(std::string(start, ' ') + token);
            ASSERT_EQ(testing_support::token_mismatch(at_end, start), "") << "[" << token << "] at the end";
        }
    }
}

}  // namespace
}  // namespace tolvane
