#include "input/convert_number_token.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "input/decimal_powers.h"
#include "input/number_characters.h"

namespace tolvane {

namespace {

constexpr int kept_digits_max = 27;
constexpr int digits_per_group = 9;
// An exponent with more significant digits than this is out of range
// whatever the mantissa.
constexpr int exponent_digits_max = 6;
// The value is (integer of the n significant digits) x 10^g; these bound g + n.
constexpr int largest_decimal_magnitude = 39;
constexpr int smallest_decimal_magnitude = -45;

// 2^128 - 2^104 + 2^103 - 2^75: the largest double that still rounds to the
// largest finite float.
constexpr double largest_double_rounding_to_float = 0x1.fffffefffffffp+127;
// 2^-126 - 2^-151: from here up, plain rounding to float is used.
constexpr double smallest_double_rounded_as_normal = 0x1.ffffffp-127;
// The smallest double above 2^-150: from here up a subnormal is produced.
constexpr double smallest_double_rounded_as_subnormal = 0x1.0000000000001p-150;
constexpr double two_to_149 = 0x1p+149;

constexpr std::array<double, digits_per_group + 1> small_powers_of_ten = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

float signed_value(float magnitude, bool negative) { return negative ? -magnitude : magnitude; }

NumberConversion form_error() { return {READ_CONVERSION_ERROR, 0.0f}; }

NumberConversion too_large(bool negative) {
    return {READ_CONVERSION_ERROR,
            signed_value(std::numeric_limits<float>::infinity(), negative)};
}

// A value too small to be told from zero reads as a zero of its sign, and is
// no error.
NumberConversion too_small(bool negative) { return {READ_OK, signed_value(0.0f, negative)}; }

// The exponent's digits from `i` to the end of the token: at least one, all
// digits. Leading zeros do not count towards the significant digits.
struct ExponentDigits {
    bool well_formed;
    int significant_digits;
    int value;  // meaningful only up to exponent_digits_max significant digits
};

ExponentDigits read_exponent_digits(std::string_view token, std::size_t i) {
    ExponentDigits result{false, 0, 0};
    if (i == token.size()) return result;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (!is_digit_character(c)) return result;
        if (result.significant_digits == 0 && c == '0') continue;
        ++result.significant_digits;
        if (result.significant_digits <= exponent_digits_max) {
            result.value = result.value * 10 + (c - '0');
        }
    }
    result.well_formed = true;
    return result;
}

// D for more than nine significant digits: the first 27 of them (the rest
// dropped, not rounded), cut into groups of nine from the left, the last group
// possibly shorter; the groups joined with every product and every sum
// rounded to double. `digit` points at the first significant digit and the
// mantissa ends at `end`; a point among the digits is passed over.
double join_digit_groups(const char* digit, const char* end) {
    double joined = 0.0;
    int kept = 0;
    while (kept < kept_digits_max && digit != end) {
        std::uint32_t group = 0;
        int length = 0;
        for (; length < digits_per_group && kept < kept_digits_max && digit != end; ++digit) {
            if (*digit == '.') continue;
            group = group * 10 + static_cast<std::uint32_t>(*digit - '0');
            ++length;
            ++kept;
        }
        if (length == 0) break;
        if (kept == length) {
            joined = group;
        } else {
            const double shifted = joined * small_powers_of_ten[length];
            joined = shifted + group;
        }
    }
    return joined;
}

// The smallest g that reaches the scaling: g + n >= -45 is checked first,
// and n is at most the 27 kept digits (dropped digits raise g by as many).
constexpr int smallest_scaled_g = smallest_decimal_magnitude - kept_digits_max;  // -72

// Below 10^-46 the scaling goes in two rounded steps, D x 10^(g+m) and then
// x 10^-m; the results of tiny inputs depend on it, so it stays this way.
constexpr int two_step_split(int g) { return g >= -66 ? 66 : 85; }

// Both steps are single roundings of normal doubles: g + m is a power of the
// table and not negative (0 to 20 for m = 66, 13 to 18 for m = 85), so
// D x 10^(g+m) lies between 1 and 10^27 x 10^20, and its product with 10^-m
// is at least 10^-85, far above the smallest normal double (2.2e-308).
static_assert([] {
    for (int g = smallest_scaled_g; g < smallest_direct_power; ++g) {
        const int first_power = g + two_step_split(g);
        if (first_power < 0 || first_power > largest_direct_power) return false;
    }
    return true;
}());

// V = D x 10^g, rounded to double.
double scale(double joined, int g) {
    if (g >= smallest_direct_power) return joined * nearest_power_of_ten(g);
    const int m = two_step_split(g);
    const double last_factor = m == 66 ? nearest_ten_to_minus_66 : nearest_ten_to_minus_85;
    const double partly_scaled = joined * nearest_power_of_ten(g + m);
    return partly_scaled * last_factor;
}

NumberConversion round_to_float(double v, bool negative) {
    if (v > largest_double_rounding_to_float) return too_large(negative);
    if (v >= smallest_double_rounded_as_normal) {
        return {READ_OK, signed_value(static_cast<float>(v), negative)};
    }
    if (v >= smallest_double_rounded_as_subnormal) {
        // A multiple of 2^-149, an exact half rounded away from zero; 2^23
        // multiples give 2^-126, the smallest normal float, whose bits are the
        // same count.
        const double multiples = std::round(v * two_to_149);
        const auto bits = static_cast<std::uint32_t>(multiples);
        return {READ_OK, signed_value(std::bit_cast<float>(bits), negative)};
    }
    return too_small(negative);
}

}  // namespace

NumberConversion convert_number_token(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && is_sign_character(token[i])) {
        negative = token[i] == '-';
        ++i;
    }

    // Mantissa: digits with at most one point. Zeros before the first
    // nonzero digit are not significant, on either side of the point. Up to
    // nine significant digits (nearly every number typed) form D directly.
    const char* const end = token.data() + token.size();
    const char* p = token.data() + i;
    const char* first_significant = nullptr;
    std::uint32_t leading_digits = 0;  // the first nine significant digits
    int significant = 0;               // n
    int after_point = 0;               // k
    int mantissa_digits = 0;
    bool seen_point = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (is_digit_character(c)) {
            ++mantissa_digits;
            after_point += seen_point;
            if (significant == 0) {
                if (c == '0') continue;
                first_significant = p;
            }
            if (significant < digits_per_group) {
                leading_digits = leading_digits * 10 + static_cast<std::uint32_t>(c - '0');
            }
            ++significant;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (mantissa_digits == 0) return form_error();
    const char* const mantissa_end = p;
    i = static_cast<std::size_t>(p - token.data());

    // Exponent: a letter alone, a letter and digits, a letter, a sign and
    // digits, or a sign right after the mantissa and digits.
    ExponentDigits exponent{true, 0, 0};
    bool exponent_negative = false;
    if (i < token.size()) {
        if (is_exponent_letter(token[i])) {
            ++i;
            if (i < token.size()) {
                if (is_sign_character(token[i])) {
                    exponent_negative = token[i] == '-';
                    ++i;
                }
                exponent = read_exponent_digits(token, i);
            }
        } else if (is_sign_character(token[i])) {
            exponent_negative = token[i] == '-';
            exponent = read_exponent_digits(token, i + 1);
        } else {
            return form_error();
        }
        if (!exponent.well_formed) return form_error();
    }

    if (significant == 0) return {READ_OK, signed_value(0.0f, negative)};
    if (exponent.significant_digits > exponent_digits_max) {
        return exponent_negative ? too_small(negative) : too_large(negative);
    }
    const int x = exponent_negative ? -exponent.value : exponent.value;
    int g = x - after_point;
    if (significant <= digits_per_group) return convert_short_decimal(negative, leading_digits, significant, g);

    if (g + significant > largest_decimal_magnitude) return too_large(negative);
    if (g + significant < smallest_decimal_magnitude) return too_small(negative);
    // Digits beyond the kept ones are dropped, not rounded.
    if (significant > kept_digits_max) g += significant - kept_digits_max;
    return round_to_float(scale(join_digit_groups(first_significant, mantissa_end), g), negative);
}

NumberConversion convert_short_decimal(bool negative, std::uint32_t digits, int significant, int g) {
    if (significant == 0) return {READ_OK, signed_value(0.0f, negative)};
    if (g + significant > largest_decimal_magnitude) return too_large(negative);
    if (g + significant < smallest_decimal_magnitude) return too_small(negative);
    return round_to_float(scale(static_cast<double>(digits), g), negative);
}

}  // namespace tolvane
