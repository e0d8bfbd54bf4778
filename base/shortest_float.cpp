// The shortest decimal of a float by Raffaello Giulietti's Schubfach method
// ("The Schubfach way to render doubles", 2020), for binary32: the rounding
// interval of the float is scaled by one power of ten into an integer range
// where at most one multiple of 10 and at least one integer lie, and the
// candidates are read off with three products of 64 bits.
#include "base/shortest_float.h"

#include <bit>
#include <cstring>

#include "base/check.h"
#include "base/int128.h"
#include "base/powers.h"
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

// x * 10^-k with x an integer below 2^62, as a quarter-unit integer rounded
// to odd: floor(x * g / 2^96), with its last bit set when anything was cut
// off. With g = 10^-k * 2^(63 - b) from above and x = 4c * 2^h, h = q + b + 33,
// this is 4c * 2^q * 10^-k: the scaled point in units of a quarter. Only the
// high 64 bits of the 128-bit product are looked at; the sticky bit of their
// low 32 bits stands for all that was cut (Schubfach's "rop", shown there to
// decide every comparison below as the exact value would; the exhaustive
// check of all 2^32 floats confirms it for this table).
std::uint32_t scaled_rounded_to_odd(std::uint64_t g, std::uint64_t x) {
    const std::uint64_t high = high_half(full_product(g, x));
    const std::uint32_t cut_off = static_cast<std::uint32_t>(high);
    return static_cast<std::uint32_t>(high >> 32) | (cut_off != 0 ? 1u : 0u);
}

// Steps 1-5 for the float c * 2^q (c > 0, not an integer float below 2^24).
DecimalFloat schubfach(std::uint32_t c, int q) {
    // 1. The rounding interval in quarter units around 4c: half a gap on each
    //    side, but only a quarter below at the bottom of a binade (the float
    //    below is closer there), except for the least normal, whose neighbour
    //    below is a subnormal as far away as the one above. An even c owns
    //    its bounds (ties round to it), an odd one does not.
    const std::uint32_t bounds_excluded = c & 1;
    const std::uint64_t center = std::uint64_t{c} << 2;
    const std::uint64_t upper = center + 2;
    const bool narrow_below = c == hidden_bit && q != least_binary_exponent;
    const std::uint64_t lower = narrow_below ? center - 1 : center - 2;

    // 2. k such that 10^k is at most the interval's width (2^q, or 3/4 * 2^q)
    //    and 10^(k+1) more than it: after scaling by 10^-k the interval holds
    //    at least one integer and at most one multiple of 10.
    const int k = narrow_below ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
    const auto& power = scaled_powers_of_ten[static_cast<std::size_t>(k - least_decimal_exponent)];
    const int h = q + power.binary_exponent + 33;
    TOLVANE_ASSERT(h >= 33 && h <= 36, "4c * 2^h stays below 2^62");

    // 3. The scaled center and bounds, in quarter units, rounded to odd.
    const std::uint32_t scaled_center = scaled_rounded_to_odd(power.significand, center << h);
    const std::uint32_t scaled_lower = scaled_rounded_to_odd(power.significand, lower << h);
    const std::uint32_t scaled_upper = scaled_rounded_to_odd(power.significand, upper << h);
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
    if (s_tens_inside != t_tens_inside) return {s_tens_inside ? s_tens : t_tens, k};

    // 5. Otherwise the integers s and s + 1 next to the point: at least one
    //    lies inside; when both do, the nearer, and on a tie the even one.
    const std::uint32_t t = s + 1;
    const bool s_inside = inside_from_below(s);
    const bool t_inside = inside_from_above(t);
    if (s_inside != t_inside) return {s_inside ? s : t, k};
    const auto distance_from_middle =
        static_cast<std::int64_t>(scaled_center) - static_cast<std::int64_t>(2 * (s + t));
    const bool take_s = distance_from_middle < 0 || (distance_from_middle == 0 && s % 2 == 0);
    return {take_s ? s : t, k};
}

DecimalFloat without_trailing_zeros(DecimalFloat decimal) {
    TOLVANE_ASSERT(decimal.significand != 0);
    while (decimal.significand % 10 == 0) {
        decimal.significand /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

int digit_count(std::uint32_t significand) {
    int n = 1;
    while (n < 10 && significand >= pow10_u64[n]) ++n;
    return n;
}

constexpr char two_digits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The n digits of `value` (n at most 10) from `out` on.
void write_digits(char* out, std::uint32_t value, int n) {
    char* end = out + n;
    while (value >= 100) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        end -= 2;
        std::memcpy(end, two_digits + 2 * pair, 2);
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, two_digits + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    TOLVANE_ASSERT(end == out);
}

char* write_fixed(char* out, const char* digits, int n, int point) {
    if (point >= n) {  // an integer: the digits, then zeros
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        std::memset(out + n, '0', static_cast<std::size_t>(point - n));
        return out + point;
    }
    if (point > 0) {  // digits on both sides of the point
        std::memcpy(out, digits, static_cast<std::size_t>(point));
        out[point] = '.';
        std::memcpy(out + point + 1, digits + point, static_cast<std::size_t>(n - point));
        return out + n + 1;
    }
    out[0] = '0';  // below 1: "0.", zeros, the digits
    out[1] = '.';
    std::memset(out + 2, '0', static_cast<std::size_t>(-point));
    std::memcpy(out + 2 - point, digits, static_cast<std::size_t>(n));
    return out + 2 - point + n;
}

char* write_scientific(char* out, const char* digits, int n, int exponent) {
    *out++ = digits[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<std::size_t>(n - 1));
        out += n - 1;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    TOLVANE_ASSERT(magnitude < 100, "a float's decimal exponent has two digits");
    std::memcpy(out, two_digits + 2 * magnitude, 2);
    return out + 2;
}

}  // namespace

DecimalFloat shortest_decimal(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t fraction = bits & (hidden_bit - 1);
    const auto biased_exponent = static_cast<int>(bits >> fraction_bits & 0xFF);
    TOLVANE_ASSERT(biased_exponent != 0xFF && (bits & 0x7FFFFFFF) != 0, "finite and not zero");
    if (biased_exponent == 0) return without_trailing_zeros(schubfach(fraction, least_binary_exponent));
    const std::uint32_t c = hidden_bit | fraction;
    const int q = biased_exponent - 150;
    // An integer below 2^24 with a gap of at most 1/2 around it: no other
    // integer and no shorter decimal reads back to it, so it is its own
    // shortest decimal.
    if (q < 0 && q > -24) {
        const std::uint32_t integer = c >> -q;
        if (integer << -q == c) return without_trailing_zeros({integer, 0});
    }
    return without_trailing_zeros(schubfach(c, q));
}

char* write_shortest(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (bits >> 31 != 0) *out++ = '-';
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude >= 0x7F800000) {
        const char* text = magnitude == 0x7F800000 ? "inf" : "nan";
        std::memcpy(out, text, 3);
        return out + 3;
    }
    if (magnitude == 0) {
        *out = '0';
        return out + 1;
    }
    const DecimalFloat decimal = shortest_decimal(value);
    const int n = digit_count(decimal.significand);
    char digits[10];
    write_digits(digits, decimal.significand, n);
    // The lengths of both forms; the fixed one wins ties, as in to_chars.
    const int point = decimal.exponent + n;  // digits before the decimal point
    const int fixed_length = point >= n ? point : point > 0 ? n + 1 : n + 2 - point;
    const int scientific_length = (n > 1 ? n + 1 : 1) + 4;
    if (fixed_length <= scientific_length) return write_fixed(out, digits, n, point);
    return write_scientific(out, digits, n, point - 1);
}

}  // namespace tolvane
