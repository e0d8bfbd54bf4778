// The shortest decimal of a float by Raffaello Giulietti's Schubfach method
// ("The Schubfach way to render doubles", 2020), for binary32: the rounding
// interval of the float is scaled by one power of ten into an integer range
// where at most one multiple of 10 and at least one integer lie, and the
// candidates are read off one product of 64 by 64 bits. The digits are then
// laid out as std::to_chars lays them out, eight at a time in a register.
#include "base/shortest_float.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "base/check.h"
#include "base/eight_digits.h"
#include "base/int128.h"
#include "base/shortest_float_powers.h"

namespace tolvane {

namespace {

using shortest_float_detail::floor_log10_pow2;
using shortest_float_detail::floor_log10_three_quarters_pow2;
using shortest_float_detail::least_decimal_exponent;
using shortest_float_detail::scaled_powers_of_ten;

constexpr int fraction_bits = 23;
constexpr std::uint32_t hidden_bit = std::uint32_t{1} << fraction_bits;
constexpr int least_binary_exponent = -149;  // of the least subnormal, 1 * 2^-149

// x * 10^-k, given as the product x * g with x an integer below 2^62, as a
// quarter-unit integer rounded to odd: floor(x * g / 2^96), with its last bit
// set when anything was cut off. With g = 10^-k * 2^(63 - b) from above and
// x = 4c * 2^h, h = q + b + 33, this is 4c * 2^q * 10^-k: the scaled point in
// units of a quarter. Only the high 64 bits of the product are looked at; the
// sticky bit of their low 32 bits stands for all that was cut (Schubfach's
// "rop", shown there to decide every comparison below as the exact value
// would; the exhaustive check of all 2^32 floats confirms it for this table).
std::uint32_t scaled_rounded_to_odd(u128 product) {
    const std::uint64_t high = high_half(product);
    const std::uint32_t cut_off = static_cast<std::uint32_t>(high);
    return static_cast<std::uint32_t>(high >> 32) | (cut_off != 0 ? 1u : 0u);
}

// Steps 1-5 for the float c * 2^q (c > 0): the shortest decimal as
// significand * 10^k, the significand possibly with trailing zeros.
DecimalFloat schubfach(std::uint32_t c, int q) {
    // 1. The rounding interval in quarter units around 4c: half a gap on each
    //    side, but only a quarter below at the bottom of a binade (the float
    //    below is closer there), except for the least normal, whose neighbour
    //    below is a subnormal as far away as the one above. An even c owns
    //    its bounds (ties round to it), an odd one does not.
    const std::uint32_t bounds_excluded = c & 1;
    const std::uint64_t center = std::uint64_t{c} << 2;
    const bool narrow_below = c == hidden_bit && q != least_binary_exponent;

    // 2. k such that 10^k is at most the interval's width (2^q, or 3/4 * 2^q)
    //    and 10^(k+1) more than it: after scaling by 10^-k the interval holds
    //    at least one integer and at most one multiple of 10.
    const int k = narrow_below ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
    const auto& power = scaled_powers_of_ten[static_cast<std::size_t>(k - least_decimal_exponent)];
    const int h = q + power.binary_exponent + 33;
    TOLVANE_ASSERT(h >= 33 && h <= 36, "4c * 2^h stays below 2^62");

    // 3. The scaled center and bounds (center - 2 or - 1, center + 2), in
    //    quarter units, rounded to odd. One product: the bounds' products
    //    differ from the center's by exact multiples of g * 2^h.
    const u128 center_product = full_product(power.significand, center << h);
    const u128 quarter_product = static_cast<u128>(power.significand) << h;
    const u128 lower_product = center_product - (narrow_below ? quarter_product : 2 * quarter_product);
    const std::uint32_t scaled_center = scaled_rounded_to_odd(center_product);
    const std::uint32_t scaled_lower = scaled_rounded_to_odd(lower_product);
    const std::uint32_t scaled_upper = scaled_rounded_to_odd(center_product + 2 * quarter_product);
    const std::uint32_t s = scaled_center >> 2;
    const auto inside_from_below = [&](std::uint32_t candidate) {
        return scaled_lower + bounds_excluded <= candidate << 2;
    };
    const auto inside_from_above = [&](std::uint32_t candidate) {
        return (candidate << 2) + bounds_excluded <= scaled_upper;
    };

    // 4. One digit fewer: the multiples of 10 around the point. At most one
    //    of them lies inside; if one does, it is the shortest decimal.
    const std::uint32_t s_tens = s / 10 * 10;
    const std::uint32_t t_tens = s_tens + 10;
    const bool s_tens_inside = inside_from_below(s_tens);
    const bool t_tens_inside = inside_from_above(t_tens);

    // 5. Otherwise the integers s and s + 1 next to the point: at least one
    //    lies inside; when both do, the nearer, and on a tie the even one.
    //    (Every candidate is weighed before one is chosen: which one wins is
    //    as good as random, and selecting costs less than a mispredicted
    //    branch.)
    const std::uint32_t t = s + 1;
    const bool s_inside = inside_from_below(s);
    const bool t_inside = inside_from_above(t);
    const auto distance_from_middle =
        static_cast<std::int64_t>(scaled_center) - static_cast<std::int64_t>(2 * (s + t));
    const bool s_nearer = distance_from_middle < 0 || (distance_from_middle == 0 && s % 2 == 0);
    const std::uint32_t nearer_inside = s_inside != t_inside ? (s_inside ? s : t) : (s_nearer ? s : t);
    const std::uint32_t tens_inside = s_tens_inside ? s_tens : t_tens;
    return {s_tens_inside != t_tens_inside ? tens_inside : nearer_inside, k};
}

// The shortest decimal of a finite nonzero float, given by its bits, with
// any trailing zeros still on. Integers are not singled out: their interval
// holds no shorter decimal than their own digits, and the steps above find
// those like any other.
DecimalFloat shortest_with_trailing_zeros(std::uint32_t bits) {
    const std::uint32_t fraction = bits & (hidden_bit - 1);
    const auto biased_exponent = static_cast<int>(bits >> fraction_bits & 0xFF);
    TOLVANE_ASSERT(biased_exponent != 0xFF && (bits & 0x7FFFFFFF) != 0, "finite and not zero");
    const bool subnormal = biased_exponent == 0;
    return schubfach(subnormal ? fraction : hidden_bit | fraction,
                     subnormal ? least_binary_exponent : biased_exponent - 150);
}

// The significand's significant digits as text, held in registers and not
// in memory (a copy that reads back bytes just stored one by one waits for
// them to reach the cache): the first digit, and the eight after it, '0's
// where the digits have ended, the second digit in the lowest byte.
struct SignificandDigits {
    char first;
    std::uint64_t next_eight;
    int digit_count;       // without the trailing zeros
    int digits_and_zeros;  // with them
};

SignificandDigits significand_digits(std::uint32_t significand) {
    TOLVANE_ASSERT(significand != 0 && significand < 1000000000);
    // The three groups of digits, each from the significand itself, so that
    // the divisions (multiplications) run side by side.
    const std::uint32_t leading_digit = significand / 100000000;
    const std::uint32_t first_five = significand / 10000;
    const std::uint64_t rest =
        eight_digits(first_five - 10000 * leading_digit, significand - 10000 * first_five);
    // A zero digit is a zero byte of `rest`: its first nonzero byte is the
    // first significant digit when the leading one is 0, its last nonzero
    // byte the last significant digit (unless all eight are zeros).
    const int trailing_zeros = rest == 0 ? 8 : std::countl_zero(rest) / 8;
    // Both cases are worked out and one is then chosen, without a branch:
    // whether the ninth digit is there is as good as random.
    const bool nine_digits = leading_digit != 0;
    const int zeros_in_rest = (std::countr_zero(rest) / 8) & 7;  // when the leading digit is 0
    const std::uint64_t from_rest = rest >> (8 * zeros_in_rest) | ascii_zeros;
    const int leading_zeros = nine_digits ? 0 : 1 + zeros_in_rest;
    return {nine_digits ? static_cast<char>('0' + leading_digit) : static_cast<char>(from_rest),
            nine_digits ? rest | ascii_zeros : from_rest >> 8 | ascii_zeros << 56,
            9 - leading_zeros - trailing_zeros, 9 - leading_zeros};
}

void store(char* out, std::uint64_t text) { std::memcpy(out, &text, sizeof text); }

// "e-45" to "e+38": the exponent of the scientific form, by its value + 45.
constexpr int least_scientific_exponent = -45;
constexpr auto exponent_texts = [] {
    std::array<std::array<char, 4>, 84> texts{};
    for (int e = least_scientific_exponent; e < least_scientific_exponent + 84; ++e) {
        const int magnitude = e < 0 ? -e : e;
        texts[static_cast<std::size_t>(e - least_scientific_exponent)] = {
            'e', e < 0 ? '-' : '+', static_cast<char>('0' + magnitude / 10),
            static_cast<char>('0' + magnitude % 10)};
    }
    return texts;
}();

// The text of a finite nonzero magnitude from `out` on, with room for 17
// characters (digits on both sides of the point: 9 + 8); returns its length. Every store has a fixed size (a
// copy of the exact length would be a call); what a store writes past the text is scratch, and a later store
// overwrites what an earlier one put in its way.
int write_decimal_text(char* out, DecimalFloat decimal) {
    const SignificandDigits digits = significand_digits(decimal.significand);
    const int n = digits.digit_count;
    const int point = decimal.exponent + digits.digits_and_zeros;  // digits before the decimal point
    // The lengths of both forms; the fixed one wins ties, as in to_chars.
    const int fixed_length = point >= n ? point : point > 0 ? n + 1 : n + 2 - point;
    const int scientific_length = (n > 1 ? n + 1 : 1) + 4;
    if (fixed_length <= scientific_length) {
        if (point >= n) {  // an integer: the digits, then '0's (at most 5 of them)
            store(out + 9, ascii_zeros);
            out[0] = digits.first;
            store(out + 1, digits.next_eight);
        } else if (point > 0) {  // digits on both sides of the point (point < n <= 9)
            out[0] = digits.first;
            store(out + 1, digits.next_eight);
            store(out + point + 1, digits.next_eight >> (8 * (point - 1)));
            out[point] = '.';
        } else {                             // below 1: "0.", at most 3 zeros, the digits
            store(out, 0x3030303030302E30);  // "0.000000"
            out[2 - point] = digits.first;
            store(out + 3 - point, digits.next_eight);
        }
        return fixed_length;
    }
    out[0] = digits.first;
    out[1] = '.';
    store(out + 2, digits.next_eight);
    const int exponent = point - 1;
    TOLVANE_ASSERT(exponent >= least_scientific_exponent && exponent < least_scientific_exponent + 84);
    std::memcpy(out + scientific_length - 4,
                exponent_texts[static_cast<std::size_t>(exponent - least_scientific_exponent)].data(), 4);
    return scientific_length;
}

// A whole number n from 1 up to 2^24 is its own shortest decimal, read
// off its bits without the steps above: its neighbours lie at most 1 away, so
// its rounding interval reaches at most half a unit either side; no other
// integer lies in it, and a decimal with a fraction has more significant
// digits than n. (Counts and Koc values in whole numbers are common.)
std::optional<DecimalFloat> whole_number_below_2_24(std::uint32_t magnitude) {
    const auto biased_exponent = static_cast<int>(magnitude >> fraction_bits);
    const int fraction_places = 150 - biased_exponent;  // bits of the significand below the point
    if (fraction_places < 0 || fraction_places > fraction_bits) return std::nullopt;
    const std::uint32_t significand = hidden_bit | (magnitude & (hidden_bit - 1));
    if ((significand & ((std::uint32_t{1} << fraction_places) - 1)) != 0) return std::nullopt;
    return DecimalFloat{significand >> fraction_places, 0};
}

DecimalFloat without_trailing_zeros(DecimalFloat decimal) {
    TOLVANE_ASSERT(decimal.significand != 0);
    while (decimal.significand % 10 == 0) {
        decimal.significand /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

}  // namespace

DecimalFloat shortest_decimal(float value) {
    return without_trailing_zeros(shortest_with_trailing_zeros(std::bit_cast<std::uint32_t>(value)));
}

char* write_shortest(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t negative = bits >> 31;
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    out[0] = '-';
    out += negative;
    if (magnitude >= 0x7F800000) {
        std::memcpy(out, magnitude == 0x7F800000 ? "inf" : "nan", 3);
        return out + 3;
    }
    if (magnitude == 0) {
        out[0] = '0';
        return out + 1;
    }
    const std::optional<DecimalFloat> whole = whole_number_below_2_24(magnitude);
    return out + write_decimal_text(out, whole ? *whole : shortest_with_trailing_zeros(bits));
}

char* write_decimal(char* out, bool negative, DecimalFloat decimal) {
    TOLVANE_CHECK(decimal.significand != 0 && decimal.significand < 1000000000);
    out[0] = '-';
    out += negative ? 1 : 0;
    return out + write_decimal_text(out, decimal);
}

}  // namespace tolvane
