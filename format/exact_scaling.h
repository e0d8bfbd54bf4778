#pragma once

#include <bit>
#include <cstdint>

#include "base/check.h"

namespace tolvane {

// The magnitude of a finite float, exactly: significand × 2^exponent
// (subnormals have a significand below 2^23, zero has significand 0).
struct BinaryValue {
    std::uint32_t significand = 0;
    int exponent = 0;
};

inline BinaryValue binary_magnitude(float finite_value) {
    const auto bits = std::bit_cast<std::uint32_t>(finite_value);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    if (biased == 0) return {fraction, -149};
    return {fraction | 0x800000u, biased - 150};
}

// Where the part cut off by truncation to an integer lies, compared with one half.
enum class Discarded : unsigned char { zero, below_half, half, above_half };

// floor(value × 10^scale) and what was cut off.
struct ScaledFloor {
    std::uint64_t floor = 0;
    Discarded rest = Discarded::zero;
};

// Computes floor(|v| × 10^scale) exactly in 128-bit arithmetic. Returns false
// when the operands or the result do not fit; the caller then takes the
// multi-precision path.
bool scale_floor_fast(BinaryValue v, int scale, ScaledFloor& out);

// Round half to even.
inline std::uint64_t round_half_even(ScaledFloor f) {
    const bool up = f.rest == Discarded::above_half || (f.rest == Discarded::half && (f.floor & 1u) != 0);
    return f.floor + (up ? 1u : 0u);
}

// floor(value × 10^(scale-1)) from floor(value × 10^scale) and its rest,
// without a second rounding.
ScaledFloor drop_last_digit(ScaledFloor f);

// The widest scale scale_round_digits takes: ESw.d needs d - floor(log10|v|)
// up to 255 + 46, Fw.d needs d up to 255.
inline constexpr int max_exact_scale = 320;

// The decimal digits of |v| × 10^scale rounded half to even to an integer,
// most significant first, without leading zeros ("0" for zero); returns the
// count. Exact for |scale| <= max_exact_scale; `out` must hold
// scaled_digits_capacity characters.
int scale_round_digits(BinaryValue v, int scale, char* out);
inline constexpr int scaled_digits_capacity = 463;  // BigUnsigned::max_decimal_digits

// floor(log10(2^k)) for |k| <= 1000, which covers the top bits of every float
// (-149 to 127). 78913 / 2^18 is log10(2) rounded down to 18 bits, 7.9e-7 low,
// so k x 78913 / 2^18 is k x log10(2) moved towards zero by at most 7.9e-4: the
// floor is right unless k x log10(2) lies that close to an integer on the side
// towards zero, which first happens at k = 1651. The format tests compare
// every k of the range with the digit count of 2^|k|.
inline int floor_log10_pow2(int k) {
    TOLVANE_ASSERT(k >= -1000 && k <= 1000);
    return (k * 78913) >> 18;
}

// floor(log10 |v|) or one less, for nonzero v.
inline int decimal_exponent_estimate(BinaryValue v) {
    const int top_bit = v.exponent + 31 - std::countl_zero(v.significand);
    return floor_log10_pow2(top_bit);
}

}  // namespace tolvane
