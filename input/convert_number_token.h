#pragma once

#include <cstdint>
#include <array>

#include "input/decimal_powers.h"
#include "input/field_text.h"
#include "input/number_token.h"
#include "input/read_free_form_real.h"

namespace tolvane {

// The outcome of converting one number token. Every conversion stores a
// value, including its failures (+0.0 for a malformed token, an infinity for
// a value too large).
struct NumberConversion {
    ReadStatus status;
    float value;
};

// The conversion's pieces.
namespace number_conversion {

// The value is (integer of the n significant digits) x 10^g; these bound g + n.
inline constexpr int largest_decimal_magnitude = 39;
inline constexpr int smallest_decimal_magnitude = -45;
// 2^128 - 2^104 + 2^103 - 2^75: the largest double that still rounds to the
// largest finite float.
inline constexpr double largest_double_rounding_to_float = 0x1.fffffefffffffp+127;
// 2^-126 - 2^-151: from here up, plain rounding to float is used.
inline constexpr double smallest_double_rounded_as_normal = 0x1.ffffffp-127;

inline float signed_value(float magnitude, bool negative) { return negative ? -magnitude : magnitude; }
inline NumberConversion form_error() { return {ReadStatus::conversion_error, 0.0f}; }
// A value too small to be told from zero reads as a zero of its sign, and is
// no error.
inline NumberConversion too_small(bool negative) { return {ReadStatus::ok, signed_value(0.0f, negative)}; }
NumberConversion too_large(bool negative);

// digits x 10^g, for digits of `significant` <= 9 significant digits.
NumberConversion convert_short_decimal(bool negative, std::uint32_t digits, int significant, int g);
// The same for more than nine significant digits, read from the mantissa
// between `begin` and `end`.
NumberConversion convert_long_mantissa(bool negative, int significant, const char* begin, const char* end,
                                       int g);

}  // namespace number_conversion

// Converts a well-formed token that does not end in an asterisk: +0.0 and
// a conversion error when it lacks the form of a number. Not a correctly
// rounded conversion: the value is formed in double precision from at most
// 27 significant digits and a nearest power of ten, then rounded once more to
// 32 bits, which keeps results identical to the values this program has
// always read.
// Defined here, like the scanner, so that the reader compiles the common
// path into one piece.
[[gnu::always_inline]] inline NumberConversion convert_number_token(const NumberToken& token,
                                                                    const FieldText& field) {
    using namespace number_conversion;
    if (!token.number_form) return form_error();
    const bool negative = token.negative;
    if (token.significant_digits == 0) return {ReadStatus::ok, signed_value(0.0f, negative)};
    // An exponent with more significant digits than can be kept is out of
    // range whatever the mantissa.
    if (token.exponent_significant_digits > NumberToken::exponent_value_digits) {
        return token.exponent_negative ? too_small(negative) : too_large(negative);
    }
    const int x = token.exponent_negative ? -token.exponent_value : token.exponent_value;
    const int g = x - token.fraction_digits;
    // Up to nine significant digits (nearly every number typed) form D directly.
    if (token.significant_digits <= 9) {
        const auto digits = static_cast<std::uint32_t>(token.significand);
        // The everyday case, a value in the normal range scaled in one step,
        // is finished here; the product is a single rounding, with nothing
        // for a fused multiply-add to merge.
        if (g >= smallest_direct_power && g + token.significant_digits <= largest_decimal_magnitude) {
            const double v = static_cast<double>(digits) * nearest_power_of_ten(g);
            if (v >= smallest_double_rounded_as_normal && v <= largest_double_rounding_to_float) {
                return {ReadStatus::ok, signed_value(static_cast<float>(v), negative)};
            }
        }
        return convert_short_decimal(negative, digits, token.significant_digits, g);
    }
    const char* const chars = field.chars.data();
    return convert_long_mantissa(negative, token.significant_digits, chars + token.mantissa_begin,
                                 chars + token.mantissa_end, g);
}

}  // namespace tolvane
