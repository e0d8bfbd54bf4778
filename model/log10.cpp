#include "model/log10.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "model/elementary_tables.h"
#include "model/wide_fixed.h"

// x = 2^e m with m in [1, 2). With r from the table (about 1/m, at most 9
// fraction bits), z = m r - 1 is exact and |z| <= 2^-8, and
//     log10(x) = E log10(2) - log10(r') + log1p(z) / ln(10),
// where E = e and r' = r for the lower half of the table, E = e + 1 and
// r' = 2 r for the upper half (so that x just below 1 gets E = 0).

namespace tolvane {
namespace {

struct Reduced {
    int exponent;  // E
    int index;     // into log10_table
    double z;      // m r - 1, exact
};

Reduced reduce(double x) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    int exponent = static_cast<int>(bits >> 52) - 1023;
    if ((bits >> 52) == 0) {  // subnormal: scale into the normal range, exactly
        bits = std::bit_cast<std::uint64_t>(x * 0x1p52);
        exponent = static_cast<int>(bits >> 52) - 1023 - 52;
    }
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const double m = std::bit_cast<double>(fraction | (std::uint64_t{1023} << 52));
    const int index = static_cast<int>(fraction >> 44);
    const DoubleDouble product = two_product(m, log10_table[index].reciprocal);
    // product.hi is within 2^-7 of 1, so product.hi - 1 is exact, and the
    // sum is the exact z, which fits in a double.
    const double z = (product.hi - 1.0) + product.lo;
    return {exponent + (index >= 128 ? 1 : 0), index, z};
}

// log1p(z) for |z| <= 2^-8, relative error below 2^-67: z - z^2/2 in
// double-double, the terms from z^3 to z^9 in double (Taylor; the first
// omitted term is below 2^-80 |z|).
DoubleDouble log1p_small(double z) {
    const DoubleDouble square = two_product(z, z);
    const double tail = z * square.hi *
                        (1.0 / 3 + z * (-0.25 + z * (0.2 + z * (-1.0 / 6 + z * (1.0 / 7 + z * (-0.125 + z / 9))))));
    DoubleDouble sum = fast_two_sum(z, -0.5 * square.hi);
    sum.lo += tail - 0.5 * square.lo;
    return fast_two_sum(sum.hi, sum.lo);
}

// log1p(z) for z = n 2^-61 with |z| <= 2^-8, by its series to 2^-192.
WideFixed log1p_wide(double z) {
    const bool negative = z < 0;
    const std::int64_t numerator = static_cast<std::int64_t>((negative ? -z : z) * 0x1p61);
    WideFixed power = wide_fixed_from_double(negative ? -z : z);  // |z|^n
    WideFixed sum;
    for (std::uint64_t n = 1; !is_zero(power); ++n) {
        const WideFixed term = divided(power, n);
        // log1p(z) = sum of -(-z)^n / n: all terms negative for z < 0, alternating otherwise.
        sum = (negative || n % 2 == 0) ? sum - term : sum + term;
        power = shifted_down(multiplied(power, numerator), 61);
    }
    return sum;
}

double log10_special(double x) {
    if (x != x) {
        return x + x;
    }
    if (x == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (x < 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return x;  // +inf
}

}  // namespace

DoubleDouble log10_double_double(double x) {
    const Reduced r = reduce(x);
    const DoubleDouble scaled_log1p = multiply(log1p_small(r.z), inverse_ln10);
    const double e = r.exponent;
    const DoubleDouble base = add({e * log10_of_2.hi, e * log10_of_2.lo}, log10_table[r.index].minus_log10);
    return add(base, scaled_log1p);
}

double log10_accurate(double x) {
    const Reduced r = reduce(x);
    const WideFixed sum = multiplied(log10_of_2_wide, r.exponent) + log10_table[r.index].minus_log10_wide +
                          log1p_wide(r.z) * inverse_ln10_wide;
    return to_double_scaled(sum, 0);
}

double correctly_rounded_log10(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits == 0 || bits >= 0x7ff0000000000000u) {  // zero, negative, infinite or NaN
        return log10_special(x);
    }
    const DoubleDouble v = log10_double_double(x);
    double rounded;
    const double magnitude = v.hi < 0 ? -v.hi : v.hi;
    if (round_if_decided(v, magnitude * log10_fast_error_bound, rounded)) {
        return rounded;
    }
    return log10_accurate(x);
}

}  // namespace tolvane
