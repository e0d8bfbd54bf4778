// The exact arithmetic behind the float fields: the decimal-exponent
// estimate, the capacity of the multi-precision integer, and the checks that
// stop the program instead of dropping a carry or scaling out of range. The
// expectations come from a second method: powers of two written out in full.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "format/big_unsigned.h"
#include "format/exact_scaling.h"

namespace tolvane {
namespace {

// 2^0, 2^1, ... 2^n in decimal, by doubling a decimal string.
std::vector<std::string> powers_of_two(int n) {
    std::vector<std::string> powers;
    std::string power = "1";
    for (int k = 0; k <= n; ++k) {
        powers.push_back(power);
        int carry = 0;
        for (auto d = power.rbegin(); d != power.rend(); ++d) {
            const int twice = 2 * (*d - '0') + carry;
            *d = static_cast<char>('0' + twice % 10);
            carry = twice / 10;
        }
        if (carry != 0) power.insert(power.begin(), '1');
    }
    return powers;
}

BigUnsigned all_limbs_full() {
    BigUnsigned a;
    for (std::uint32_t& limb : a.limb) limb = 0xFFFFFFFFu;
    a.size = BigUnsigned::max_limbs;
    return a;
}

std::string decimal_of(const BigUnsigned& a) {
    char digits[BigUnsigned::max_decimal_digits];
    return std::string(digits, static_cast<std::size_t>(big_to_decimal(a, digits)));
}

TEST(ExactScaling, FloorLog10OfAPowerOfTwoOverItsWholeRange) {
    // 2^k has c digits: floor(log10 2^k) = c - 1. For k < 0, 2^k = 1 / 2^|k|
    // and no power of two above 1 is a power of ten, so the floor is -c.
    const std::vector<std::string> powers = powers_of_two(1000);
    for (int k = -1000; k <= 1000; ++k) {
        const auto c = static_cast<int>(powers[static_cast<std::size_t>(k < 0 ? -k : k)].size());
        ASSERT_EQ(floor_log10_pow2(k), k >= 0 ? c - 1 : -c) << "k = " << k;
    }
    // The range holds the top bit of every nonzero float.
    EXPECT_EQ(decimal_exponent_estimate(binary_magnitude(std::bit_cast<float>(1u))), -45);
    EXPECT_EQ(decimal_exponent_estimate(binary_magnitude(0x1.fffffep+127f)), 38);
}

TEST(BigUnsigned, LargestValueHasTheStatedNumberOfDecimalDigits) {
    // 2^1536 is no power of ten (it ends in 6), so 2^1536 - 1 has as many
    // digits and differs from it only in the last one.
    const std::string power = powers_of_two(BigUnsigned::max_bits).back();
    EXPECT_EQ(static_cast<int>(power.size()), BigUnsigned::max_decimal_digits);
    std::string expected = power;
    --expected.back();
    EXPECT_EQ(decimal_of(all_limbs_full()), expected);
}

TEST(BigUnsigned, WidestScalingsFit) {
    // The largest float is the integer 2^128 - 2^104; scaled by the widest
    // power of ten it is that integer followed by as many zeros.
    const BinaryValue largest = binary_magnitude(0x1.fffffep+127f);
    char digits[scaled_digits_capacity];
    const int count = scale_round_digits(largest, max_exact_scale, digits);
    EXPECT_EQ(std::string(digits, static_cast<std::size_t>(count)),
              "340282346638528859811704183484516925440" + std::string(max_exact_scale, '0'));
    // The smallest subnormal, 2^-149, is 1.40129846...e-45.
    const BinaryValue smallest = binary_magnitude(std::bit_cast<float>(1u));
    const int small_count = scale_round_digits(smallest, max_exact_scale, digits);
    EXPECT_EQ(small_count, max_exact_scale - 44);
    EXPECT_EQ(std::string(digits, 10), "1401298464");
    EXPECT_EQ(scale_round_digits(largest, -max_exact_scale, digits), 1);
    EXPECT_EQ(digits[0], '0');
}

TEST(BigUnsignedDeathTest, ACarryOutOfTheTopLimbStopsTheProgram) {
    EXPECT_DEATH(
        {
            BigUnsigned a = all_limbs_full();
            big_add_small(a, 1);
        },
        "big_unsigned\\.cpp:.*: internal error: carry == 0");
    EXPECT_DEATH(
        {
            BigUnsigned a = all_limbs_full();
            big_multiply_small(a, 10);
        },
        "big_unsigned\\.cpp:.*: internal error: a\\.size < BigUnsigned::max_limbs");
    EXPECT_DEATH(
        {
            BigUnsigned a = big_from(1);
            big_shift_left(a, BigUnsigned::max_bits);
        },
        "big_unsigned\\.cpp:.*: internal error: bits <= BigUnsigned::max_bits - bit_length");
}

TEST(BigUnsigned, OperationsUpToTheTopBitAreKept) {
    BigUnsigned a = big_from(1);
    big_shift_left(a, BigUnsigned::max_bits - 1);
    EXPECT_EQ(a.size, BigUnsigned::max_limbs);
    EXPECT_EQ(a.limb[BigUnsigned::max_limbs - 1], 0x80000000u);
    BigUnsigned full = all_limbs_full();
    full.limb[0] = 0xFFFFFFFEu;
    big_add_small(full, 1);
    EXPECT_EQ(big_compare(full, all_limbs_full()), 0);
}

TEST(ExactScalingDeathTest, AScaleBeyondTheExactRangeStopsTheProgram) {
    char digits[scaled_digits_capacity];
    EXPECT_DEATH(scale_round_digits(binary_magnitude(1.0f), max_exact_scale + 1, digits),
                 "exact_scaling\\.cpp:.*: internal error");
}

}  // namespace
}  // namespace tolvane
