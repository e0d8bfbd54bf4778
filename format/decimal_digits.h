#pragma once

#include <cstdint>
#include <cstring>

namespace tolvane {

inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `value` so that they end just before `end`,
// padded with leading zeros to at least `min_digits`; returns the first
// character written. Two digits per division by 100; below 2^32 in 32-bit
// arithmetic, whose divisions by a constant are cheaper multiplications.
inline char* write_digits_backward(std::uint64_t value, int min_digits, char* end) {
    char* p = end;
    while (value >= 100000000) {
        const auto pair = static_cast<unsigned>(value % 100);
        value /= 100;
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * pair, 2);
    }
    auto small = static_cast<std::uint32_t>(value);
    while (small >= 100) {
        const std::uint32_t pair = small % 100;
        small /= 100;
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * pair, 2);
    }
    if (small >= 10) {
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * small, 2);
    } else {
        *--p = static_cast<char>('0' + small);
    }
    while (end - p < min_digits) *--p = '0';
    return p;
}

}  // namespace tolvane
