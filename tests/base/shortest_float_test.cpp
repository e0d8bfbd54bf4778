// The shortest decimal of a float against the reference (std::to_chars, with
// the fewest digits for long integers) on every kind of float there is, on
// millions of patterns spread over all 2^32, and against reading it back.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/shortest_float.h"
#include "tests/base/shortest_float_reference.h"

namespace {

using tolvane::DecimalFloat;
using tolvane::shortest_decimal;
using tolvane::shortest_float_buffer_size;
using tolvane::shortest_float_max_length;
using tolvane::write_shortest;
using tolvane::test_support::reference_shortest;

// In a heap block of exactly the room write_shortest asks for, so that the
// address sanitizer sees any write past it.
std::string shortest_text(float value) {
    const auto text = std::make_unique<char[]>(shortest_float_buffer_size);
    char* const end = write_shortest(text.get(), value);
    EXPECT_LE(static_cast<std::size_t>(end - text.get()), shortest_float_max_length);
    return std::string(text.get(), end);
}

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Ours and the reference, and ours read back, for one pattern; the first
// differences are reported with their pattern.
::testing::AssertionResult agrees_with_reference(std::uint32_t bits) {
    const float value = from_bits(bits);
    const std::string ours = shortest_text(value);
    const std::string expected = reference_shortest(value);
    if (ours != expected) {
        return ::testing::AssertionFailure()
               << std::hex << bits << ": \"" << ours << "\", reference \"" << expected << "\"";
    }
    if (std::isfinite(value)) {
        float read_back = 0;
        const auto [end, error] = std::from_chars(ours.data(), ours.data() + ours.size(), read_back);
        if (error != std::errc{} || end != ours.data() + ours.size() ||
            std::bit_cast<std::uint32_t>(read_back) != bits) {
            return ::testing::AssertionFailure()
                   << std::hex << bits << ": \"" << ours << "\" reads back wrong";
        }
    }
    return ::testing::AssertionSuccess();
}

struct KnownText {
    float value;
    const char* text;
};

TEST(ShortestFloat, WritesTheKnownTexts) {
    const KnownText known[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
        {0.25f, "0.25"},
        {3.0f, "3"},
        {7500.0f, "7500"},
        {45.5f, "45.5"},
        {0.0123f, "0.0123"},
        {0.1f, "0.1"},
        {1.2345678e-05f, "1.2345678e-05"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {0.00001f, "1e-05"},
        {1e10f, "1e+10"},
        {1234567.0f, "1234567"},
        {1.0f, "1"},
        {10000.0f, "10000"},
        {100000.0f, "1e+05"},
        {12000000.0f, "1.2e+07"},
        {8388608.0f, "8388608"},
        {16777215.0f, "16777215"},
        {16777216.0f, "16777216"},
        {123456792.0f, "123456790"},
        {497655872.0f, "497655870"},
        {1.5e+15f, "1.5e+15"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-2.5f, "-2.5"},
    };
    for (const KnownText& k : known) EXPECT_EQ(shortest_text(k.value), k.text) << k.text;
}

TEST(ShortestFloat, GivesTheDigitsAndTheirExponent) {
    struct Known {
        float value;
        DecimalFloat decimal;
    };
    const Known known[] = {{0.1f, {1, -1}},
                           {7500.0f, {75, 2}},
                           {-45.5f, {455, -1}},
                           {1e10f, {1, 10}},
                           {497655872.0f, {49765587, 1}},
                           {16777216.0f, {16777216, 0}},
                           {std::numeric_limits<float>::denorm_min(), {1, -45}},
                           {std::numeric_limits<float>::max(), {34028235, 31}}};
    for (const Known& k : known) {
        const DecimalFloat decimal = shortest_decimal(k.value);
        EXPECT_EQ(decimal.significand, k.decimal.significand) << k.value;
        EXPECT_EQ(decimal.exponent, k.decimal.exponent) << k.value;
    }
}

// Where the conversion has cases of its own: the ends of the range, the
// subnormals, the bottom of every binade (a narrower gap below), the powers
// of ten (exact decimals) and the integers around 2^24, each with its
// neighbours, and both signs of each.
std::vector<std::uint32_t> edge_patterns() {
    std::vector<std::uint32_t> patterns;
    const auto with_neighbours = [&](std::uint32_t bits) {
        for (std::uint32_t d = 0; d <= 4; ++d) {
            patterns.push_back(bits + d);
            patterns.push_back(bits - d);
        }
    };
    for (std::uint32_t subnormal = 1; subnormal < 4096; ++subnormal) patterns.push_back(subnormal);
    with_neighbours(0x007FFFFF);  // the largest subnormal, the least normal
    with_neighbours(0x7F7FFFFF);  // the largest finite
    patterns.insert(patterns.end(), {0x7F800000, 0x7F800001, 0x7FC00000, 0x7FFFFFFF, 0x00000000});
    for (std::uint32_t exponent = 1; exponent < 255; ++exponent) with_neighbours(exponent << 23);
    for (int decade = -45; decade <= 38; ++decade) {
        for (const float leading : {1.0f, 1.5f, 2.5f, 1.2345678f, 9.999999f, 9.9999999f}) {
            const float value = leading * std::pow(10.0f, static_cast<float>(decade));
            if (std::isfinite(value) && value != 0) with_neighbours(std::bit_cast<std::uint32_t>(value));
        }
    }
    for (std::uint32_t integer = 9999990; integer < 10000010; ++integer) {
        patterns.push_back(std::bit_cast<std::uint32_t>(static_cast<float>(integer)));
    }
    with_neighbours(std::bit_cast<std::uint32_t>(16777216.0f));
    with_neighbours(std::bit_cast<std::uint32_t>(1e8f));
    const std::size_t positive = patterns.size();
    for (std::size_t i = 0; i < positive; ++i) patterns.push_back(patterns[i] | 0x80000000u);
    return patterns;
}

TEST(ShortestFloat, AgreesWithTheReferenceAtEveryEdge) {
    for (const std::uint32_t bits : edge_patterns()) EXPECT_TRUE(agrees_with_reference(bits));
}

// About four million patterns every 1021 apart (a prime: every last digit
// and exponent is met) and a million random ones, over all 2^32.
TEST(ShortestFloat, AgreesWithTheReferenceAcrossAllPatterns) {
    int failures = 0;
    const auto check = [&](std::uint32_t bits) {
        if (failures >= 20) return;
        const ::testing::AssertionResult result = agrees_with_reference(bits);
        if (!result) {
            ADD_FAILURE() << result.message();
            ++failures;
        }
    };
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFF; bits += 1021) check(static_cast<std::uint32_t>(bits));
    std::mt19937 random(20261217);
    for (int i = 0; i < 1'000'000; ++i) check(static_cast<std::uint32_t>(random()));
}

}  // namespace
