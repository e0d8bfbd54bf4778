#pragma once

// Exact powers of ten and of two.

#include <bit>
#include <cstdint>

#include "base/check.h"

namespace tolvane {

// 10^0 to 10^19, every power of ten that fits 64 bits.
inline constexpr std::uint64_t pow10_u64[20] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull,
                                                100000000000000000ull,
                                                1000000000000000000ull,
                                                10000000000000000000ull};

// 2^n as a double, built from its bits, for n in the normal range [-1022, 1023].
constexpr double power_of_two(int n) {
    TOLVANE_ASSERT(n >= -1022 && n <= 1023, "2^n is a normal double");
    return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + n) << 52);
}

}  // namespace tolvane
