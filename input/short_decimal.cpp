/*
 * Parses sign, mantissa and exponent in one left-to-right pass, gathering an integer and a power
 * of ten for convert_short_decimal. Both outputs are written only after the terminator check, the
 * last point of refusal.
 */
#include "input/short_decimal.h"

#include <cstdint>

#include "input/number_characters.h"

namespace tolvane {

namespace {

// Nine digits reach at most 999999999, which fits the 32-bit accumulator.
constexpr int significant_digits_max = 9;
constexpr int exponent_digits_max = 4;

}  // namespace

bool read_short_decimal(const FieldText& field, std::size_t start, NumberConversion& conversion,
                        std::size_t& token_end) {
    constexpr std::size_t end = FieldText::size;
    std::size_t i = start;
    bool negative = false;
    if (is_sign_character(field[i])) {
        negative = field[i] == '-';
        ++i;
    }

    std::uint32_t digits = 0;
    int significant = 0;
    int after_point = 0;
    int mantissa_digits = 0;
    bool seen_point = false;
    for (; i < end; ++i) {
        const char c = field[i];
        if (is_digit_character(c)) {
            ++mantissa_digits;
            after_point += seen_point;
            // A leading zero leaves the integer alone but still counts as a decimal place: 0.05
            // gives digits 5, after_point 2.
            if (significant == 0 && c == '0') continue;
            if (++significant > significant_digits_max) return false;
            digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (mantissa_digits == 0) return false;

    int exponent = 0;
    if (i < end && is_exponent_letter(field[i])) {
        ++i;
        // The end is tested first, so field[i] is not read past the field; a lone letter keeps
        // exponent 0.
        const bool letter_alone = i == end || is_number_terminator(field[i]);
        if (!letter_alone) {
            bool exponent_negative = false;
            if (is_sign_character(field[i])) {
                exponent_negative = field[i] == '-';
                ++i;
            }
            int exponent_digits = 0;
            for (; i < end && is_digit_character(field[i]); ++i) {
                if (++exponent_digits > exponent_digits_max) return false;
                exponent = exponent * 10 + (field[i] - '0');
            }
            if (exponent_digits == 0) return false;
            if (exponent_negative) exponent = -exponent;
        }
    }
    // A sign right after the mantissa, as in 1+5, is refused here too.
    if (i < end && (!is_number_terminator(field[i]) || field[i] == '*')) return false;

    // 12.50E3 arrives as 1250, 4 significant digits and power 3 - 2 = 1.
    conversion = convert_short_decimal(negative, digits, significant, exponent - after_point);
    token_end = i;
    return true;
}

}  // namespace tolvane
