#pragma once

// Signed fixed-point numbers of 256 bits, 64 integer bits and 192 fraction
// bits, two's complement, for the rare arguments whose rounding double-double
// arithmetic cannot decide. Addition is exact; multiplication and division
// truncate below 2^-192. Integer arithmetic only, so every machine gets the
// same bits.
//
// Error per operation, in units of e = 2^-192 (the slow stages of
// model/log10.cpp and model/exp10.cpp add these up into their bounds):
//   a + b, a - b, multiplied(a, n)      exact
//   wide_fixed_from_double(v)           exact for every v the slow stages pass
//                                       (lowest bit of weight 2^-108 or more)
//   a * b, divided(a, n), shifted_down  below 1 e, toward zero
//   a table value (elementary_tables.h) at most 1/2 e: rounded once from MPFR
//   to_double_scaled(a, s)              rounds a itself half to even, exactly
// So the value handed to to_double_scaled is the exact result plus a known
// error, and the double returned is the correctly rounded result whenever
// that error is smaller than the exact result's distance to the nearest
// point halfway between two doubles.

#include <cstdint>

namespace tolvane {

struct WideFixed {
    std::uint64_t limb[4] = {0, 0, 0, 0};  // limb[3] holds the integer part, limb[0] the lowest bits
};

inline constexpr int wide_fixed_fraction_bits = 192;

bool is_negative(const WideFixed& a);
WideFixed negated(const WideFixed& a);
WideFixed operator+(const WideFixed& a, const WideFixed& b);
WideFixed operator-(const WideFixed& a, const WideFixed& b);

// The exact value of a double of magnitude below 2^63, cut below 2^-192.
// A larger magnitude stops the program (TOLVANE_CHECK), as does any product
// below whose magnitude reaches 2^63, a division by zero or a shift outside
// [0, 63]: the slow stages stay far inside these limits by construction.
WideFixed wide_fixed_from_double(double v);

// a * b and a / n, truncated below 2^-192 toward zero.
WideFixed operator*(const WideFixed& a, const WideFixed& b);
WideFixed multiplied(const WideFixed& a, std::int64_t n);
WideFixed divided(const WideFixed& a, std::uint64_t n);

// a * 2^-shift, truncated toward zero; shift in [0, 63].
WideFixed shifted_down(const WideFixed& a, int shift);

bool is_zero(const WideFixed& a);

// |a| < 2^exponent, for exponent in [-192, 63].
bool magnitude_below(const WideFixed& a, int exponent);

// The double nearest to a * 2^scale, rounded half to even, with gradual
// underflow and overflow to infinity as IEEE arithmetic would give.
double to_double_scaled(const WideFixed& a, int scale);

// a * 2^n for an exact double a where the product is representable (or
// overflows, giving infinity): steps that stay in the normal range.
double times_power_of_two(double a, int n);

}  // namespace tolvane
