#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "base/check.h"

namespace tolvane {

namespace eight_digits_detail {

// The two decimal digits of every x below 100, x / 10 in the low byte and
// x % 10 in the high one (digit values, not characters).
inline constexpr auto digit_value_pairs = [] {
    std::array<std::uint16_t, 100> pairs{};
    for (std::uint16_t x = 0; x < 100; ++x) pairs[x] = static_cast<std::uint16_t>(x / 10 | (x % 10) << 8);
    return pairs;
}();

constexpr bool hundreds_split_exact() {
    for (std::uint32_t x = 0; x < 10000; ++x) {
        if ((x * 5243 >> 19) != x / 100) return false;
    }
    return true;
}
static_assert(hundreds_split_exact());

}  // namespace eight_digits_detail

static_assert(std::endian::native == std::endian::little,
              "the first digit in the lowest byte is written first");

// "00000000": added to eight digit values, their characters.
inline constexpr std::uint64_t ascii_zeros = 0x3030303030303030;

// The eight decimal digits abcdefgh of two groups abcd and efgh (each below
// 10^4), one in each byte, the first in the lowest (values 0 to 9, so that a
// zero digit is a zero byte; with `ascii_zeros` added, a store writes them
// in reading order): each group is split into two by 100 (x / 100 as
// x * 5243 >> 19, exact for x < 10^4), and each of the four parts is looked
// up. The lookups run side by side; a chain of multiplications digit by
// digit would not.
inline std::uint64_t eight_digits(std::uint32_t first_four, std::uint32_t last_four) {
    using eight_digits_detail::digit_value_pairs;
    TOLVANE_ASSERT(first_four < 10000 && last_four < 10000);
    const std::uint32_t ab = first_four * 5243 >> 19;
    const std::uint32_t ef = last_four * 5243 >> 19;
    const std::uint32_t cd = first_four - 100 * ab;
    const std::uint32_t gh = last_four - 100 * ef;
    return std::uint64_t{digit_value_pairs[ab]} | std::uint64_t{digit_value_pairs[cd]} << 16 |
           std::uint64_t{digit_value_pairs[ef]} << 32 | std::uint64_t{digit_value_pairs[gh]} << 48;
}

}  // namespace tolvane
