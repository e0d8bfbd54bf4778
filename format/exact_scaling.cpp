#include "format/exact_scaling.h"

#include <array>
#include <bit>

#include "base/check.h"
#include "base/int128.h"
#include "base/powers.h"
#include "format/big_unsigned.h"

namespace tolvane {

namespace {

constexpr int max_pow5 = 55;  // 5^55 < 2^128

constexpr std::array<u128, max_pow5 + 1> make_pow5() {
    std::array<u128, max_pow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= max_pow5; ++i) table[i] = table[i - 1] * 5;
    return table;
}

constexpr auto pow5 = make_pow5();

constexpr int bit_length_constexpr(u128 x) {
    int n = 0;
    for (; x != 0; x >>= 1) ++n;
    return n;
}

constexpr std::array<int, max_pow5 + 1> make_pow5_bits() {
    std::array<int, max_pow5 + 1> table{};
    for (int i = 0; i <= max_pow5; ++i) table[i] = bit_length_constexpr(pow5[i]);
    return table;
}

constexpr auto pow5_bits = make_pow5_bits();

// 5^-t to within two roundings, for estimating quotients.
constexpr std::array<double, max_pow5 + 1> make_inverse_pow5() {
    std::array<double, max_pow5 + 1> table{};
    for (int i = 0; i <= max_pow5; ++i) table[i] = 1.0 / static_cast<double>(pow5[i]);
    return table;
}

constexpr auto inverse_pow5 = make_inverse_pow5();

// Below this an estimated quotient is within one of the true one: the
// estimate m x 5^-t x 2^k carries at most three roundings (the table entry
// two, the product one; the power of two is exact), a relative error below
// 3.4e-16, so less than 0.2 in absolute terms.
constexpr double estimate_limit = 0x1p49;

// numerator / divisor and what the remainder is worth, for operands below
// 2^127. A quotient estimated in double precision is made exact by the
// remainder, computed by multiplication; only quotients too large to estimate
// closely take the (software) 128-bit division.
struct Quotient {
    u128 quotient;
    u128 remainder;
};

Quotient divide(u128 numerator, u128 divisor, double estimate) {
    if (estimate < estimate_limit) {
        auto q = static_cast<std::uint64_t>(estimate);
        u128 product = u128{q} * divisor;  // below numerator + divisor < 2^128
        while (product > numerator) {
            --q;
            product -= divisor;
        }
        while (numerator - product >= divisor) {
            ++q;
            product += divisor;
        }
        return {q, numerator - product};
    }
    const u128 q = numerator / divisor;
    return {q, numerator - q * divisor};
}

int bit_length(u128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// below_half, half or above_half as the remainder is below, at or above the
// half: counted, not branched on, since it falls either way at random.
static_assert(static_cast<int>(Discarded::below_half) + 1 == static_cast<int>(Discarded::half) &&
              static_cast<int>(Discarded::half) + 1 == static_cast<int>(Discarded::above_half));
template <class Unsigned>
Discarded compare_with_half(Unsigned remainder, Unsigned half) {
    const int order = (remainder > half ? 1 : 0) - (remainder < half ? 1 : 0);
    return static_cast<Discarded>(static_cast<int>(Discarded::half) + order);
}

Discarded classify(u128 remainder, u128 divisor) {
    if (remainder == 0) return Discarded::zero;
    return compare_with_half(remainder, divisor - remainder);
}

// The same for a divisor of 2^k, k >= 1, given its half.
template <class Unsigned>
Discarded classify_against_half(Unsigned remainder, Unsigned half) {
    if (remainder == 0) return Discarded::zero;
    return compare_with_half(remainder, half);
}

bool fits_u64(u128 x) { return (x >> 64) == 0; }

}  // namespace

bool scale_floor_fast(BinaryValue v, int scale, ScaledFloor& out) {
    const std::uint64_t m = v.significand;
    if (m == 0) {
        out = {};
        return true;
    }
    if (scale >= 0) {
        // |v| × 10^s = m × 5^s × 2^(e+s)
        if (scale > max_pow5) return false;
        if (64 - std::countl_zero(m) + pow5_bits[scale] > 127) return false;
        // One 64 x 64-bit multiplication while 5^s fits 64 bits (s <= 27).
        const u128 product = pow5_bits[scale] <= 64 ? u128{m} * static_cast<std::uint64_t>(pow5[scale])
                                                    : u128{m} * pow5[scale];
        const int shift = v.exponent + scale;
        if (shift >= 0) {
            if (bit_length(product) + shift > 64) return false;
            out = {static_cast<std::uint64_t>(product << shift), Discarded::zero};
            return true;
        }
        const int k = -shift;
        if (k >= 128) {  // product < 2^127 <= half of 2^k
            out = {0, Discarded::below_half};
            return true;
        }
        if (k < 64 && fits_u64(product)) {  // the usual case, in 64-bit arithmetic
            const auto small = static_cast<std::uint64_t>(product);
            const std::uint64_t remainder = small & ((std::uint64_t{1} << k) - 1);
            out = {small >> k, classify_against_half(remainder, std::uint64_t{1} << k >> 1)};
            return true;
        }
        const u128 quotient = product >> k;
        if (!fits_u64(quotient)) return false;
        const u128 remainder = product & ((u128{1} << k) - 1);
        out = {static_cast<std::uint64_t>(quotient), classify_against_half(remainder, u128{1} << (k - 1))};
        return true;
    }
    // |v| / 10^t = m × 2^(e-t) / 5^t
    const int t = -scale;
    if (t > max_pow5) return false;
    const int shift = v.exponent - t;
    u128 numerator = m;
    u128 divisor = pow5[t];
    if (shift >= 0) {
        if (64 - std::countl_zero(m) + shift > 127) return false;
        numerator <<= shift;
    } else {
        if (pow5_bits[t] - shift > 127) return false;
        divisor <<= -shift;
    }
    const double estimate = static_cast<double>(v.significand) * inverse_pow5[t] * power_of_two(shift);
    const Quotient division = divide(numerator, divisor, estimate);
    if (!fits_u64(division.quotient)) return false;
    out = {static_cast<std::uint64_t>(division.quotient), classify(division.remainder, divisor)};
    return true;
}

ScaledFloor drop_last_digit(ScaledFloor f) {
    const auto digit = static_cast<unsigned>(f.floor % 10);
    Discarded rest;
    if (digit < 5) {
        rest = digit == 0 && f.rest == Discarded::zero ? Discarded::zero : Discarded::below_half;
    } else if (digit == 5) {
        rest = f.rest == Discarded::zero ? Discarded::half : Discarded::above_half;
    } else {
        rest = Discarded::above_half;
    }
    return {f.floor / 10, rest};
}

static_assert(scaled_digits_capacity == BigUnsigned::max_decimal_digits);

int scale_round_digits(BinaryValue v, int scale, char* out) {
    TOLVANE_CHECK(scale >= -max_exact_scale && scale <= max_exact_scale);
    // value = numerator / (2^a × 10^b), all exact.
    BigUnsigned numerator = big_from(v.significand);
    int a = 0;
    int b = 0;
    if (v.exponent >= 0) {
        big_shift_left(numerator, v.exponent);
    } else {
        a = -v.exponent;
    }
    if (scale >= 0) {
        big_multiply_pow10(numerator, scale);
    } else {
        b = -scale;
    }
    BigUnsigned quotient = numerator;
    big_divide_pow10(quotient, b);
    big_shift_right(quotient, a);

    // Compare the value with quotient + 1/2: 2 × numerator against (2q + 1) × 2^a × 10^b.
    BigUnsigned midpoint = quotient;
    big_shift_left(midpoint, 1);
    big_add_small(midpoint, 1);
    big_multiply_pow10(midpoint, b);
    big_shift_left(midpoint, a);
    BigUnsigned twice = numerator;
    big_shift_left(twice, 1);
    const int order = big_compare(twice, midpoint);
    if (order > 0 || (order == 0 && big_is_odd(quotient))) big_add_small(quotient, 1);
    return big_to_decimal(quotient, out);
}

}  // namespace tolvane
