#pragma once

// The powers of ten that the shortest-decimal conversion of a float multiplies
// by, derived here at compile time from exact integers, so that no constant of
// the table is typed in by hand.
//
// For every decimal exponent k the conversion needs (see shortest_float.cpp),
// the table holds 10^-k as a 64-bit significand g and a binary exponent b:
//
//     10^-k = g_exact * 2^(b - 63),   2^63 <= g_exact < 2^64,
//     g = floor(g_exact) + 1,
//
// so g overestimates 10^-k * 2^(63 - b) by at most 1 (by exactly 1 where the
// power is an exact integer), always from above, which the rounding of the
// conversion relies on.

#include <array>
#include <bit>
#include <cstdint>

namespace tolvane::shortest_float_detail {

// Unsigned integers of 256 bits, as four 64-bit limbs with the lowest first:
// just the operations the derivation below needs, all exact.
struct WideUnsigned {
    std::array<std::uint64_t, 4> limbs{};
};

constexpr WideUnsigned wide_of(std::uint64_t value) { return WideUnsigned{{value, 0, 0, 0}}; }

constexpr WideUnsigned times_small(WideUnsigned x, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : x.limbs) {
        const unsigned __int128 product = static_cast<unsigned __int128>(limb) * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64);
    }
    return x;  // every caller stays far below 2^256: no carry is left
}

constexpr WideUnsigned divided_by_small(WideUnsigned x, std::uint64_t divisor) {
    unsigned __int128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
        const unsigned __int128 part = (remainder << 64) | x.limbs[static_cast<std::size_t>(i)];
        x.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(part / divisor);
        remainder = part % divisor;
    }
    return x;
}

constexpr WideUnsigned power_of_two_wide(int n) {
    WideUnsigned x;
    x.limbs[static_cast<std::size_t>(n / 64)] = std::uint64_t{1} << (n % 64);
    return x;
}

constexpr WideUnsigned power_of_ten_wide(int n) {
    WideUnsigned x = wide_of(1);
    for (int i = 0; i < n; ++i) x = times_small(x, 10);
    return x;
}

// The number of significant bits (0 for zero).
constexpr int bit_length(const WideUnsigned& x) {
    for (int i = 3; i >= 0; --i) {
        const std::uint64_t limb = x.limbs[static_cast<std::size_t>(i)];
        if (limb != 0) return 64 * i + 64 - std::countl_zero(limb);
    }
    return 0;
}

// floor(x / 2^n) when n >= 0, x * 2^n otherwise, for what fits 256 bits.
constexpr WideUnsigned shifted_right(const WideUnsigned& x, int n) {
    WideUnsigned result;
    for (int bit = 0; bit < 256; ++bit) {
        const int from = bit + n;
        if (from < 0 || from >= 256) continue;
        const std::uint64_t source = x.limbs[static_cast<std::size_t>(from / 64)] >> (from % 64) & 1;
        result.limbs[static_cast<std::size_t>(bit / 64)] |= source << (bit % 64);
    }
    return result;
}

constexpr bool less_than(const WideUnsigned& a, const WideUnsigned& b) {
    for (int i = 3; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (a.limbs[index] != b.limbs[index]) return a.limbs[index] < b.limbs[index];
    }
    return false;
}

struct ScaledPowerOfTen {
    std::uint64_t significand;  // g
    int binary_exponent;        // b: 10^-k lies in [2^b, 2^(b+1))
};

// 10^-k in the form above. For k <= 0, 10^-k is the integer P = 10^|k| with
// b = bits(P) - 1 and g_exact = P * 2^(63 - b). For k > 0, 10^-k = 1 / P lies
// in (2^-bits(P), 2^(1-bits(P))) (P is no power of two), so b = -bits(P) and
// g_exact = 2^(63 + bits(P)) / P, truncated by the integer division.
constexpr ScaledPowerOfTen scaled_power_of_ten(int k) {
    if (k <= 0) {
        const WideUnsigned power = power_of_ten_wide(-k);
        const int b = bit_length(power) - 1;
        return {shifted_right(power, b - 63).limbs[0] + 1, b};
    }
    const WideUnsigned power = power_of_ten_wide(k);
    const int bits = bit_length(power);
    WideUnsigned quotient = power_of_two_wide(63 + bits);
    for (int i = 0; i < k; ++i)
        quotient = divided_by_small(quotient, 10);  // floor of floors: floor(2^n / 10^k)
    return {quotient.limbs[0] + 1, -bits};
}

// The decimal exponents a float needs: floor(log10(2^q)) and floor(log10(3/4 * 2^q))
// for its binary exponents q from -149 (the least subnormal) to 104 (the largest
// normal significand times 2^104), that is -45 to 31.
inline constexpr int least_decimal_exponent = -45;
inline constexpr int greatest_decimal_exponent = 31;

inline constexpr auto scaled_powers_of_ten = [] {
    std::array<ScaledPowerOfTen, greatest_decimal_exponent - least_decimal_exponent + 1> table{};
    for (int k = least_decimal_exponent; k <= greatest_decimal_exponent; ++k) {
        table[static_cast<std::size_t>(k - least_decimal_exponent)] = scaled_power_of_ten(k);
    }
    return table;
}();

// floor(log10(2^q)) and floor(log10(3/4 * 2^q)) in fixed point: log10(2) and
// log10(3/4) times 2^41, rounded (661971961083 / 2^41 = 0.30102999566...,
// -274743187321 / 2^41 = -0.12493873660...). Exact for every q a float has,
// as the checks below prove against the integers themselves.
constexpr int floor_log10_pow2(int q) { return static_cast<int>((std::int64_t{q} * 661971961083) >> 41); }
constexpr int floor_log10_three_quarters_pow2(int q) {
    return static_cast<int>((std::int64_t{q} * 661971961083 - 274743187321) >> 41);
}

// Whether 10^k <= m * 2^q / 4 < 10^(k+1), in exact integers (m is 4 or 3).
// From q = 2 on, k >= 0 and both sides are integers as they stand; below it,
// k <= 0 and both sides are taken times 2^151 * 10^-k (about 2^151 each).
constexpr bool decade_holds(int k, int q, std::uint64_t m) {
    WideUnsigned value;
    WideUnsigned low;
    if (q >= 2) {
        value = times_small(power_of_two_wide(q - 2), m);
        low = power_of_ten_wide(k);
    } else {
        value = times_small(power_of_two_wide(q + 149), m);
        for (int i = 0; i < -k; ++i) value = times_small(value, 10);
        low = power_of_two_wide(151);
    }
    const WideUnsigned high = times_small(low, 10);
    return !less_than(value, low) && less_than(value, high);
}

constexpr bool decimal_exponents_exact() {
    for (int q = -149; q <= 104; ++q) {
        if (!decade_holds(floor_log10_pow2(q), q, 4)) return false;
        if (!decade_holds(floor_log10_three_quarters_pow2(q), q, 3)) return false;
    }
    return floor_log10_pow2(-149) == least_decimal_exponent &&
           floor_log10_pow2(104) == greatest_decimal_exponent &&
           floor_log10_three_quarters_pow2(-149) >= least_decimal_exponent;
}
static_assert(decimal_exponents_exact());

}  // namespace tolvane::shortest_float_detail
