/*
 * Does exact arithmetic on unsigned integers held as base 2^32 limbs, in place and without
 * allocation. Growing operations work from the low limb up, passing a 64-bit carry, while division
 * runs from the top limb down, passing a remainder. Every result leaves without leading zero
 * limbs, which the zero test and the comparison depend on. Limbs at or above size may hold stale
 * values, so no operation reads them as part of the number. Powers of ten and decimal output are
 * built from steps of at most 10^9, the largest power of ten that fits one limb.
 */
#include "format/big_unsigned.h"

#include <algorithm>
#include <bit>

#include "base/check.h"

namespace tolvane {

namespace {

constexpr std::uint32_t pow10_u32[10] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};

void trim(BigUnsigned& a) {
    while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

}  // namespace

BigUnsigned big_from(std::uint64_t value) {
    BigUnsigned a;
    a.limb[0] = static_cast<std::uint32_t>(value);
    a.limb[1] = static_cast<std::uint32_t>(value >> 32);
    a.size = 2;
    trim(a);
    return a;
}

bool big_is_zero(const BigUnsigned& a) { return a.size == 0; }

bool big_is_odd(const BigUnsigned& a) { return a.size > 0 && (a.limb[0] & 1u) != 0; }

// Having no leading zero limbs, the number with more limbs is the larger; equal sizes are settled
// by the highest limb that differs.
int big_compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

void big_add_small(BigUnsigned& a, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; carry != 0 && i < BigUnsigned::max_limbs; ++i) {
        if (i == a.size) {
            // A right shift or division can leave old bits here, so the limb is cleared before the
            // carry enters it.
            a.limb[i] = 0;
            ++a.size;
        }
        std::uint64_t sum = std::uint64_t{a.limb[i]} + carry;
        a.limb[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    TOLVANE_CHECK(carry == 0);
}

void big_multiply_small(BigUnsigned& a, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < a.size; ++i) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
        std::uint64_t product = std::uint64_t{a.limb[i]} * factor + carry;
        a.limb[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        TOLVANE_CHECK(a.size < BigUnsigned::max_limbs);
        a.limb[a.size++] = static_cast<std::uint32_t>(carry);
    }
    // Needed for a factor of 0, which leaves all limbs zero.
    trim(a);
}

void big_multiply_pow10(BigUnsigned& a, int exponent) {
    for (; exponent >= 9; exponent -= 9) big_multiply_small(a, pow10_u32[9]);
    if (exponent > 0) big_multiply_small(a, pow10_u32[exponent]);
}

void big_shift_left(BigUnsigned& a, int bits) {
    if (a.size == 0 || bits <= 0) return;
    const int bit_length = 32 * a.size - std::countl_zero(a.limb[a.size - 1]);
    TOLVANE_CHECK(bits <= BigUnsigned::max_bits - bit_length);
    const int whole = bits / 32;
    const int part = bits % 32;
    // The cap can only cut off a limb that would be zero, since the check above has bounded the
    // result's bit length.
    const int new_size = std::min(a.size + whole + 1, BigUnsigned::max_limbs);
    // Goes from the top down because each limb is built from ones at or below it, which must still
    // be unshifted. Shifting 1 by 33 gives whole 1, part 1: limb 1 becomes 2, limb 0 becomes 0.
    for (int i = new_size - 1; i >= 0; --i) {
        const int source = i - whole;
        std::uint32_t high = source >= 0 && source < a.size ? a.limb[source] : 0;
        std::uint32_t low = source - 1 >= 0 && source - 1 < a.size ? a.limb[source - 1] : 0;
        a.limb[i] = part == 0 ? high : (high << part) | (low >> (32 - part));
    }
    a.size = new_size;
    trim(a);
}

void big_shift_right(BigUnsigned& a, int bits) {
    if (bits <= 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    if (whole >= a.size) {
        a.size = 0;
        return;
    }
    const int new_size = a.size - whole;
    for (int i = 0; i < new_size; ++i) {
        std::uint32_t low = a.limb[i + whole];
        std::uint32_t high = i + whole + 1 < a.size ? a.limb[i + whole + 1] : 0;
        // A part of 0 is handled apart because shifting a 32-bit value by 32 is undefined.
        a.limb[i] = part == 0 ? low : (low >> part) | (high << (32 - part));
    }
    a.size = new_size;
    trim(a);
}

std::uint32_t big_divide_small(BigUnsigned& a, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = a.size - 1; i >= 0; --i) {
        // The remainder is below the divisor, so each quotient fits 32 bits. The divisor must not
        // be 0.
        std::uint64_t current = (remainder << 32) | a.limb[i];
        a.limb[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim(a);
    return static_cast<std::uint32_t>(remainder);
}

void big_divide_pow10(BigUnsigned& a, int exponent) {
    for (; exponent >= 9; exponent -= 9) big_divide_small(a, pow10_u32[9]);
    if (exponent > 0) big_divide_small(a, pow10_u32[exponent]);
}

int big_to_decimal(BigUnsigned a, char* out) {
    if (big_is_zero(a)) {
        out[0] = '0';
        return 1;
    }
    // Nine digits at a time, least significant group first, then reversed.
    char reversed[BigUnsigned::max_decimal_digits];
    int count = 0;
    while (!big_is_zero(a)) {
        std::uint32_t group = big_divide_small(a, pow10_u32[9]);
        // Inner groups keep their zeros, the top one drops them: 12000000345 yields 345, padded to
        // nine digits, then 12.
        const bool last = big_is_zero(a);
        for (int i = 0; i < 9 && (!last || group != 0); ++i) {
            TOLVANE_ASSERT(count < BigUnsigned::max_decimal_digits);
            reversed[count++] = static_cast<char>('0' + group % 10);
            group /= 10;
        }
    }
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace tolvane
