#pragma once

#include <cstdint>

namespace tolvane {

// A small fixed-capacity unsigned integer for the exact decimal scaling of
// floats when the 128-bit path is not wide enough (long fields, many digits).
// An operation whose result would not fit stops the program (TOLVANE_CHECK)
// rather than drop the carry.
struct BigUnsigned {
    // The exact scaling of a float by 10^s, |s| <= 320, needs operands below
    // 2^1214: twice a numerator of at most 24 + 104 bits (significand, largest
    // binary exponent of a float) times 10^320 < 2^1064, or a midpoint of at
    // most 2^149 (the smallest subnormal's divisor) times 10^320, doubled.
    // 48 limbs of 32 bits, 1536 bits, leave a margin.
    static constexpr int max_limbs = 48;
    static constexpr int max_bits = 32 * max_limbs;
    // Decimal digits of the largest value, 2^1536 - 1: 1536 x log10(2) is
    // 462.4, so 463 (the format tests count them).
    static constexpr int max_decimal_digits = 463;

    std::uint32_t limb[max_limbs] = {};  // least significant first
    int size = 0;                        // limbs in use; no leading zero limbs
};

BigUnsigned big_from(std::uint64_t value);
bool big_is_zero(const BigUnsigned& a);
bool big_is_odd(const BigUnsigned& a);
int big_compare(const BigUnsigned& a, const BigUnsigned& b);

void big_add_small(BigUnsigned& a, std::uint32_t addend);
void big_multiply_small(BigUnsigned& a, std::uint32_t factor);
void big_multiply_pow10(BigUnsigned& a, int exponent);
void big_shift_left(BigUnsigned& a, int bits);
void big_shift_right(BigUnsigned& a, int bits);
// Divides in place and returns the remainder.
std::uint32_t big_divide_small(BigUnsigned& a, std::uint32_t divisor);
void big_divide_pow10(BigUnsigned& a, int exponent);  // floor

// Writes the decimal digits, most significant first, without leading zeros
// ("0" for zero); returns their count. `out` must hold
// BigUnsigned::max_decimal_digits characters.
int big_to_decimal(BigUnsigned a, char* out);

}  // namespace tolvane
