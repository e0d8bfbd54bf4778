#pragma once

// The arguments the model gives its log10 and 10^y, drawn from 32-bit inputs
// by their bit patterns (so every binade is represented, subnormals
// included), in a sequence that is the same on every platform.

#include <bit>
#include <cstdint>
#include <random>

namespace tolvane {

struct ArgumentFamily {
    const char* name;
    bool power_of_ten;  // 10^y instead of log10
    double (*argument)(std::uint64_t random_bits);
};

// A float whose bit pattern lies in [first, last].
inline float float_between_patterns(std::uint32_t first, std::uint32_t last, std::uint64_t random_bits) {
    return std::bit_cast<float>(
        static_cast<std::uint32_t>(first + random_bits % (std::uint64_t{last} - first + 1)));
}

constexpr std::uint32_t plus_zero = 0x00000000u;
constexpr std::uint32_t minus_zero = 0x80000000u;
constexpr std::uint32_t largest_float = 0x7f7fffffu;

// Every finite Koc above -5: koc + 5.
inline double koc_argument(std::uint64_t bits) {
    const float koc = (bits >> 62) == 0 ? float_between_patterns(
                                              minus_zero, std::bit_cast<std::uint32_t>(-4.9999995f), bits)
                                        : float_between_patterns(plus_zero, largest_float, bits);
    return static_cast<double>(koc) + 5.0;
}

// Half-lives below 6 days: h / 6.
inline double short_half_life_argument(std::uint64_t bits) {
    const float h = float_between_patterns(1, std::bit_cast<std::uint32_t>(5.9999995f), bits);
    return static_cast<double>(h) / 6.0;
}

// Half-lives from 6 to 1500 days: h - 5.
inline double middle_half_life_argument(std::uint64_t bits) {
    const float h = float_between_patterns(std::bit_cast<std::uint32_t>(6.0f),
                                           std::bit_cast<std::uint32_t>(1500.0f), bits);
    return static_cast<double>(h) - 5.0;
}

// Leaching indices whose factor 10^(0.61 L - 2.241) is neither 0 nor infinite.
inline double leaching_index_argument(std::uint64_t bits) {
    const float l = (bits >> 63) == 0
                        ? float_between_patterns(minus_zero, std::bit_cast<std::uint32_t>(-527.0f), bits)
                        : float_between_patterns(plus_zero, std::bit_cast<std::uint32_t>(510.0f), bits);
    return static_cast<double>(0.61f) * l - static_cast<double>(2.241f);
}

// Any positive finite double, subnormals included.
inline double any_positive_double(std::uint64_t bits) {
    return std::bit_cast<double>(1 + bits % 0x7fefffffffffffffu);
}

// Any double from -330 to 312 (and so every overflow and underflow edge).
inline double any_power_of_ten_exponent(std::uint64_t bits) {
    return -330.0 + 642.0 * static_cast<double>(bits >> 11) * 0x1p-53;
}

inline constexpr ArgumentFamily model_argument_families[] = {
    {"log10(koc + 5)", false, koc_argument},
    {"log10(h / 6)", false, short_half_life_argument},
    {"log10(h - 5)", false, middle_half_life_argument},
    {"10^(0.61 L - 2.241)", true, leaching_index_argument},
    {"log10(any double)", false, any_positive_double},
    {"10^(any exponent)", true, any_power_of_ten_exponent},
};

// Calls f with `count` arguments of the family, the same on every platform.
template <typename F>
void for_each_argument(const ArgumentFamily& family, int count, F f) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < count; ++i) {
        f(family.argument(random()));
    }
}

}  // namespace tolvane
