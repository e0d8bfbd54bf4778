#include "input/convert_number_token.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "input/decimal_powers.h"

namespace tolvane {

namespace {

using namespace number_conversion;

constexpr int kept_digits_max = 27;
constexpr int digits_per_group = 9;

// The smallest double above 2^-150: from here up a subnormal is produced.
constexpr double smallest_double_rounded_as_subnormal = 0x1.0000000000001p-150;
constexpr double two_to_149 = 0x1p+149;

constexpr std::array<double, digits_per_group + 1> small_powers_of_ten = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                          1e5, 1e6, 1e7, 1e8, 1e9};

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
        return {ReadStatus::ok, signed_value(static_cast<float>(v), negative)};
    }
    if (v >= smallest_double_rounded_as_subnormal) {
        // A multiple of 2^-149, an exact half rounded away from zero; 2^23
        // multiples give 2^-126, the smallest normal float, whose bits are the
        // same count.
        const double multiples = std::round(v * two_to_149);
        const auto bits = static_cast<std::uint32_t>(multiples);
        return {ReadStatus::ok, signed_value(std::bit_cast<float>(bits), negative)};
    }
    return too_small(negative);
}

}  // namespace

namespace number_conversion {

NumberConversion too_large(bool negative) {
    return {ReadStatus::conversion_error, signed_value(std::numeric_limits<float>::infinity(), negative)};
}

NumberConversion convert_short_decimal(bool negative, std::uint32_t digits, int significant, int g) {
    if (g + significant > largest_decimal_magnitude) return too_large(negative);
    if (g + significant < smallest_decimal_magnitude) return too_small(negative);
    return round_to_float(scale(static_cast<double>(digits), g), negative);
}

NumberConversion convert_long_mantissa(bool negative, int significant, const char* begin, const char* end,
                                       int g) {
    if (g + significant > largest_decimal_magnitude) return too_large(negative);
    if (g + significant < smallest_decimal_magnitude) return too_small(negative);
    // Digits beyond the kept ones are dropped, not rounded.
    if (significant > kept_digits_max) g += significant - kept_digits_max;
    while (*begin == '0' || *begin == '.') ++begin;  // stops at the first significant digit
    return round_to_float(scale(join_digit_groups(begin, end), g), negative);
}

}  // namespace number_conversion

}  // namespace tolvane
