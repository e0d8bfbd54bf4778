#pragma once

// 128-bit unsigned integers, for exact products of two 64-bit numbers and the
// long divisions built on them (GCC and clang have the type on every 64-bit
// target the program is built for).

#include <cstdint>

namespace tolvane {

using u128 = unsigned __int128;

// The two 64-bit halves of a 128-bit number.
constexpr std::uint64_t low_half(u128 x) { return static_cast<std::uint64_t>(x); }
constexpr std::uint64_t high_half(u128 x) { return static_cast<std::uint64_t>(x >> 64); }

// a * b exactly.
constexpr u128 full_product(std::uint64_t a, std::uint64_t b) { return static_cast<u128>(a) * b; }

}  // namespace tolvane
