#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "input/convert_number_token.h"
#include "input/decimal_powers.h"
#include "input/field_text.h"
#include "input/number_characters.h"

namespace tolvane {

// The digits from `i` on appended to `value`; returns the first position
// after them.
[[gnu::always_inline]] inline std::size_t append_decimal_digits(const char* chars, std::size_t i,
                                                                std::uint64_t& value) {
    for (; i < FieldText::size; ++i) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(chars[i])) - unsigned{'0'};
        if (digit >= 10) break;
        value = value * 10 + digit;
    }
    return i;
}

// The shortcut's bounds (steps 2, 3 and 5 below).
namespace plain_decimal_limits {
inline constexpr int significant_digits_max = 9;
inline constexpr int exponent_digits_max = 4;
inline constexpr int smallest_plain_magnitude = -36;
inline constexpr int largest_plain_magnitude = 38;
static_assert(smallest_plain_magnitude - significant_digits_max >= smallest_direct_power);
static_assert(largest_plain_magnitude <= number_conversion::largest_decimal_magnitude &&
              largest_plain_magnitude - 1 <= largest_direct_power);
}  // namespace plain_decimal_limits

// Steps 4 to 6 of the shortcut below: the value of a mantissa whose digits
// make the integer `digits` (`significant` of them from the first nonzero
// one on, at most nine), times 10^g, into `value`; false, with nothing
// written, where the shortcut leaves the number to the general path. (A
// value written through, not an optional returned: merged into the
// shortcut, an optional made the reader a third slower.)
[[gnu::always_inline]] inline bool plain_decimal_value(std::uint64_t digits, int significant, int g,
                                                       bool negative, float& value) {
    using namespace plain_decimal_limits;
    using number_conversion::signed_value;
    // Step 4.
    if (significant == 0) {
        value = signed_value(0.0f, negative);
        return true;
    }
    // Steps 5 and 6. D < 10^9 is exact in a signed 64-bit integer, whose
    // conversion to double is one instruction.
    if (g + significant < smallest_plain_magnitude || g + significant > largest_plain_magnitude) return false;
    const double v = static_cast<double>(static_cast<std::int64_t>(digits)) * nearest_power_of_ten(g);
    value = signed_value(static_cast<float>(v), negative);
    return true;
}

// The reader's shortcut for the numbers people type ("45.5", "1.5D-2",
// "12000"): one pass over the token that scans and converts together, with
// no token description in between. It gives the value only where the general
// path (scan_number_token, then convert_number_token) would give status ok
// and the very same bits, and nothing otherwise, so that the caller falls
// back to the general path and every other outcome stays its own.
//
// Why the bits are the same: the shortcut takes only tokens that the general
// path converts by its direct branch, and repeats that branch's arithmetic
// step for step:
//   1. The token has the number form up to a terminator other than the
//      asterisk (so it is no repeat count): an optional sign, mantissa digits
//      with at most one point and at least one digit, and optionally an
//      exponent letter with an optional signed number, or a sign with digits.
//   2. At most nine significant digits (from the first nonzero one on), so
//      their integer D < 10^9 is exact, as the general path's significand
//      is; leading zeros add nothing to either.
//   3. At most four exponent digits, so the exponent x is the general path's
//      exponent_value (which keeps six) and g = x - (digits after the point)
//      is the same integer.
//   4. No significant digit: a zero of the token's sign, as in the general
//      path, which also checks nothing else first.
//   5. -36 <= g + n <= 38 for n significant digits: inside the general
//      path's guard of its direct branch (g >= -46, g + n <= 39; here
//      g >= -36 - 9 = -45 and g <= 38 - 1), so the product D x 10^g (D and
//      the table entry are the same doubles) is the same one rounding to
//      double in both.
//   6. That product v needs no test of range: with 10^(n-1) <= D < 10^n and
//      the table entry P within a relative 2^-53 of 10^g, and rounding to
//      double monotone,
//        v <= 10^(g+n) (1 + 2^-53) <= 10^38 (1 + 2^-53) < 3.4e38, below
//             largest_double_rounding_to_float (about 3.4028235e38), and
//        v >= 10^(g+n-1) (1 - 2^-53) >= 10^-37 (1 - 2^-53), above
//             smallest_double_rounded_as_normal (about 1.1754943e-38),
//      so the general path passes its own test of range too and makes the
//      same one conversion to float. Outside these bounds it decides alone.
[[gnu::always_inline]] inline std::optional<float> read_plain_decimal(const FieldText& field,
                                                                      std::size_t start) {
    using namespace number_conversion;
    using namespace plain_decimal_limits;
    constexpr std::size_t field_end = FieldText::size;
    const char* const chars = field.chars.data();
    std::size_t i = start;

    // Step 1: the sign, then the mantissa.
    bool negative = false;
    if (i < field_end && is_sign_character(chars[i])) {
        negative = chars[i] == '-';
        ++i;
    }
    // The digits' integer wraps past 19 digits, but leading zeros add
    // nothing to it and step 2 keeps at most nine significant ones.
    const std::size_t mantissa_begin = i;
    std::uint64_t digits = 0;
    i = append_decimal_digits(chars, i, digits);
    std::size_t point = field_end;
    if (i < field_end && chars[i] == '.') {
        point = i;
        i = append_decimal_digits(chars, i + 1, digits);
    }
    const bool has_point = point != field_end;
    if (i - mantissa_begin == (has_point ? 1u : 0u)) return std::nullopt;  // no digit
    const int fraction_digits = has_point ? static_cast<int>(i - point - 1) : 0;
    // Step 2.
    std::size_t first_nonzero = mantissa_begin;
    while (first_nonzero < i && (chars[first_nonzero] == '0' || chars[first_nonzero] == '.')) ++first_nonzero;
    const int significant =
        static_cast<int>(i - first_nonzero) - (has_point && point > first_nonzero ? 1 : 0);
    if (significant > significant_digits_max) return std::nullopt;

    // Steps 1 and 3: the exponent.
    int exponent = 0;
    if (i < field_end) {
        const std::uint8_t kind = number_character_class(chars[i]);
        if (kind == exponent_letter_character || kind == sign_character) {
            if (kind == exponent_letter_character) ++i;
            bool exponent_signed = false;
            bool exponent_negative = false;
            if (i < field_end && is_sign_character(chars[i])) {
                exponent_signed = true;
                exponent_negative = chars[i] == '-';
                ++i;
            }
            int exponent_digits = 0;
            for (; i < field_end && is_digit_character(chars[i]); ++i) {
                if (++exponent_digits > exponent_digits_max) return std::nullopt;
                exponent = exponent * 10 + (chars[i] - '0');
            }
            if (exponent_signed && exponent_digits == 0) return std::nullopt;  // a syntax error
            if (exponent_negative) exponent = -exponent;
        }
    }
    if (i < field_end && (!is_number_terminator(chars[i]) || chars[i] == '*')) return std::nullopt;

    float value;
    if (!plain_decimal_value(digits, significant, exponent - fraction_digits, negative, value))
        return std::nullopt;
    return value;
}

}  // namespace tolvane
