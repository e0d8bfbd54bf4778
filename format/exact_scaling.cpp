#include "format/exact_scaling.h"

#include <array>
#include <bit>

#include "format/big_unsigned.h"
#include "format/invariant_check.h"

namespace tolvane {

namespace {

using u128 = unsigned __int128;

constexpr int max_pow5 = 55;  // 5^55 < 2^128

constexpr std::array<u128, max_pow5 + 1> make_pow5() {
    std::array<u128, max_pow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= max_pow5; ++i) table[i] = table[i - 1] * 5;
    return table;
}

constexpr auto pow5 = make_pow5();

int bit_length(u128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

Discarded classify(u128 remainder, u128 divisor) {
    if (remainder == 0) return Discarded::zero;
    const u128 other = divisor - remainder;
    if (remainder < other) return Discarded::below_half;
    return remainder == other ? Discarded::half : Discarded::above_half;
}

bool fits_u64(u128 x) { return (x >> 64) == 0; }

}  // namespace

BinaryValue binary_magnitude(float finite_value) {
    const auto bits = std::bit_cast<std::uint32_t>(finite_value);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    if (biased == 0) return {fraction, -149};
    return {fraction | 0x800000u, biased - 150};
}

int decimal_exponent_estimate(BinaryValue v) {
    const int top_bit = v.exponent + 31 - std::countl_zero(v.significand);
    return floor_log10_pow2(top_bit);
}

bool scale_floor_fast(BinaryValue v, int scale, ScaledFloor& out) {
    const u128 m = v.significand;
    if (m == 0) {
        out = {};
        return true;
    }
    if (scale >= 0) {
        // |v| × 10^s = m × 5^s × 2^(e+s)
        if (scale > max_pow5) return false;
        if (bit_length(m) + bit_length(pow5[scale]) > 127) return false;
        const u128 product = m * pow5[scale];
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
        const u128 quotient = product >> k;
        if (!fits_u64(quotient)) return false;
        const u128 remainder = product & ((u128{1} << k) - 1);
        out = {static_cast<std::uint64_t>(quotient), classify(remainder, u128{1} << k)};
        return true;
    }
    // |v| / 10^t = m × 2^(e-t) / 5^t
    const int t = -scale;
    if (t > max_pow5) return false;
    const int shift = v.exponent - t;
    u128 numerator = m;
    u128 divisor = pow5[t];
    if (shift >= 0) {
        if (bit_length(m) + shift > 127) return false;
        numerator <<= shift;
    } else {
        if (bit_length(divisor) - shift > 127) return false;
        divisor <<= -shift;
    }
    const u128 quotient = numerator / divisor;
    if (!fits_u64(quotient)) return false;
    out = {static_cast<std::uint64_t>(quotient), classify(numerator % divisor, divisor)};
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
