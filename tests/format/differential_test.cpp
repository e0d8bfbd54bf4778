// Sampled comparison of the float renderers with the C library's exact
// conversion, concentrated where digits are hard: exact ties, field-overflow
// edges, subnormals, powers of ten. The whole 32-bit space is covered by the
// separate format_exhaustive program.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include <initializer_list>

#include "format/render.h"
#include "tests/format/reference_format.h"

namespace tolvane {
namespace {

struct Descriptor {
    bool scientific;
    int width;
    int digits;
};

std::string label(const Descriptor& d) {
    return std::string(d.scientific ? "ES" : "F") + std::to_string(d.width) + "." + std::to_string(d.digits);
}

// The descriptors the system uses.
const std::vector<Descriptor> system_descriptors = {
    {false, 10, 3}, {false, 4, 1}, {false, 10, 1}, {true, 10, 2}};

// Other widths and digit counts: narrow fields, the edges of the fields put
// together in registers (4 to 16 columns; F with up to 7 decimals and 8
// digits, ES with up to 2 decimals), the 20/21-column edge of the 64-bit
// path, long fields and many digits (multi-precision path).
const std::vector<Descriptor> general_descriptors = {
    {false, 1, 0},  {false, 2, 1},   {false, 3, 1},     {false, 4, 2},  {false, 5, 2},    {false, 7, 3},
    {false, 8, 5},  {false, 9, 7},   {false, 15, 1},    {true, 13, 1},  {true, 16, 2},    {false, 16, 7},
    {false, 17, 7}, {false, 16, 2},  {false, 12, 9},    {false, 20, 4}, {false, 21, 4},   {false, 30, 9},
    {false, 45, 2}, {false, 60, 20}, {false, 256, 150}, {true, 5, 0},   {true, 6, 1},     {true, 7, 1},
    {true, 8, 2},   {true, 12, 7},   {true, 16, 7},     {true, 17, 7},  {true, 9, 2},     {true, 9, 3},
    {true, 12, 5},  {true, 16, 9},   {true, 24, 17},    {true, 30, 20}, {true, 256, 120},
};

class Comparison {
public:
    void check(float value, const Descriptor& d) {
        const std::string ours = d.scientific ? render_scientific(value, d.width, d.digits)
                                              : render_fixed(value, d.width, d.digits);
        const std::string expected = d.scientific
                                         ? test_support::reference_scientific(value, d.width, d.digits)
                                         : test_support::reference_fixed(value, d.width, d.digits);
        ++checked_;
        if (ours == expected) return;
        if (++differences_ <= 10) {
            char bits[16];
            std::snprintf(bits, sizeof bits, "%08X", std::bit_cast<std::uint32_t>(value));
            ADD_FAILURE() << label(d) << " of " << bits << " (" << value << "): got |" << ours
                          << "| expected |" << expected << "|";
        }
    }

    // Every value under the system's descriptors, every `stride`-th also under the others.
    void check_all(const std::vector<float>& values, std::size_t stride) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (const Descriptor& d : system_descriptors) check(values[i], d);
            if (i % stride == 0) {
                for (const Descriptor& d : general_descriptors) check(values[i], d);
            }
        }
        EXPECT_EQ(differences_, 0u) << "of " << checked_ << " fields";
    }

private:
    std::size_t checked_ = 0;
    std::size_t differences_ = 0;
};

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The value and its neighbours up to `steps` representable floats away.
void add_with_neighbours(std::vector<float>& values, float centre, int steps) {
    values.push_back(centre);
    float up = centre;
    float down = centre;
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
        values.push_back(up);
        values.push_back(down);
    }
}

void add_both_signs(std::vector<float>& values, float value) {
    values.push_back(value);
    values.push_back(-value);
}

TEST(DifferentialRendering, ExactTiesOfFixedDecimals) {
    // v × 10^d has a fraction of exactly one half when v is an odd multiple of 2^-(d+1).
    std::vector<float> values;
    std::mt19937 random(20031);
    for (int d : {1, 2, 3, 4}) {
        for (std::uint32_t odd = 1; odd < 40000; odd += 2)
            add_both_signs(values, std::ldexp(float(odd), -(d + 1)));
        for (int i = 0; i < 60000; ++i) {
            const std::uint32_t odd = (random() & 0xFFFFFFu) | 1u;
            add_both_signs(values, std::ldexp(float(odd), -(d + 1)));
        }
    }
    Comparison().check_all(values, 16);
}

TEST(DifferentialRendering, ExactTiesOfScientificDigits) {
    // (k + 1/2) × 10^(x - d) for every mantissa k of d + 1 digits and every
    // decade; where that is a float it is an exact tie, elsewhere its
    // neighbours lie closest to one.
    std::vector<float> values;
    for (int d : {1, 2, 3}) {
        const int low = d == 1 ? 10 : d == 2 ? 100 : 1000;
        for (int x = -46; x <= 39; ++x) {
            for (int k = low; k < 10 * low; ++k) {
                char text[48];
                std::snprintf(text, sizeof text, "%d.5e%d", k, x - d);
                const float nearest = std::strtof(text, nullptr);
                if (!std::isfinite(nearest)) continue;
                add_with_neighbours(values, nearest, d == 2 ? 1 : 0);
            }
        }
    }
    Comparison().check_all(values, 16);
}

TEST(DifferentialRendering, FieldOverflowEdges) {
    std::vector<float> values;
    const double edges[] = {
        999999.9995, 99999999.95, 9999999.95, 99.95,   9.95, 9.995, 9.9951,
        0.95,        0.05,        0.0005,     0.00005, 9.5,  99.5,  999.5,
        0.5,         1e6,         1e7,        1e8,     1e10, 1e19,  1.8446744073709552e19};
    for (double edge : edges) {
        add_with_neighbours(values, static_cast<float>(edge), 64);
        add_with_neighbours(values, static_cast<float>(-edge), 64);
    }
    // Where a rounded value needs one more column: 10^(w-d-1) - 10^-d / 2 for the general descriptors.
    for (int integer_digits = 0; integer_digits <= 38; ++integer_digits) {
        for (int d = 0; d <= 9; ++d) {
            const double edge = std::pow(10.0, integer_digits) - 0.5 * std::pow(10.0, -d);
            if (edge <= 0 || edge > 3.4e38) continue;
            add_with_neighbours(values, static_cast<float>(edge), 4);
            add_with_neighbours(values, static_cast<float>(-edge), 4);
        }
    }
    Comparison().check_all(values, 1);
}

TEST(DifferentialRendering, Subnormals) {
    std::vector<float> values;
    for (std::uint32_t bits = 0; bits < 20000; ++bits) add_both_signs(values, from_bits(bits));
    for (std::uint32_t bits = 0x7FFFFF - 2000; bits <= 0x800000 + 2000; ++bits)
        add_both_signs(values, from_bits(bits));
    std::mt19937 random(45);
    for (int i = 0; i < 100000; ++i) values.push_back(from_bits(random() & 0x807FFFFFu));
    Comparison().check_all(values, 8);
}

TEST(DifferentialRendering, PowersOfTenAndTheirNeighbours) {
    std::vector<float> values;
    for (int k = -46; k <= 39; ++k) {
        for (const char* mantissa : {"1", "5", "9.5", "9.95", "9.995", "9.9995"}) {
            char text[32];
            std::snprintf(text, sizeof text, "%se%d", mantissa, k);
            const float nearest = std::strtof(text, nullptr);
            if (!std::isfinite(nearest)) continue;
            add_with_neighbours(values, nearest, 64);
            add_with_neighbours(values, -nearest, 8);
        }
    }
    Comparison().check_all(values, 1);
}

TEST(DifferentialRendering, RandomBitPatterns) {
    std::vector<float> values;
    std::mt19937 random(2003);
    for (int i = 0; i < 1000000; ++i) values.push_back(from_bits(static_cast<std::uint32_t>(random())));
    // Values of an everyday size, where the system's fields show digits.
    std::uniform_real_distribution<float> everyday(-2e6f, 2e6f);
    for (int i = 0; i < 300000; ++i) values.push_back(everyday(random) * std::ldexp(1.0f, -(i % 24)));
    Comparison().check_all(values, 32);
}

}  // namespace
}  // namespace tolvane
