#pragma once

#include <cstdint>

namespace tolvane {

// A small fixed-capacity unsigned integer for the exact decimal scaling of
// floats when the 128-bit path is not wide enough (long fields, many digits).
// 1536 bits hold a 24-bit significand times 2^104 times 10^300.
struct BigUnsigned {
    static constexpr int max_limbs = 48;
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
// ("0" for zero); returns their count. `out` must hold 480 characters.
int big_to_decimal(BigUnsigned a, char* out);

}  // namespace tolvane
