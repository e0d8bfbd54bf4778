// The results show what the dialog shows: the concentration text of the
// result field, and every number as the shortest decimal that reads back to
// the same 32-bit value.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/concentration_text.h"
#include "batch/results_table.h"
#include "summary/markup.h"
#include "tests/batch/batch_test_support.h"

namespace tolvane {
namespace {

TEST(BatchResults, ConcentrationTextAsTheResultFieldShowsIt) {
    const std::string table =
        "chemical,rate,applications,koc,half_life\n"
        "a,3e38,10,100,20\n"   // the total use overflows: infinity
        "b,-3e38,10,100,20\n"  // minus infinity
        "c,1,1,100,20\n";
    const batch_testing::ProgramRun run = batch_testing::run_program({"--quiet", "-"}, table);
    const auto records = batch_testing::csv_records(run.out);
    ASSERT_EQ(records.size(), 4u) << run.err;
    EXPECT_EQ(records[1][10], "Infinity");
    EXPECT_EQ(records[2][10], "-Infinity");
    EXPECT_EQ(records[3][10], "1.51E-01");
    EXPECT_EQ(concentration_text(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(concentration_text(std::numeric_limits<float>::infinity()), "Infinity");
}

std::string shortest(float value) {
    std::string text;
    append_shortest(text, value);
    return text;
}

// The number of significant digits of a decimal text.
std::size_t significant_digits(const std::string& text) {
    std::string digits;
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 1;
    const std::size_t last = digits.find_last_not_of('0');
    return last - first + 1;
}

TEST(BatchResults, NumbersAreTheShortestDecimalThatReadsBack) {
    struct Known {
        float value;
        const char* text;
    };
    const Known known[] = {
        {497655872.0f, "497655870"},
        {4.976559e15f, "4.976559e+15"},
        {0.15087943f, "0.15087943"},
        {12000.0f, "12000"},
        {1e10f, "1e+10"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {-2.5e-7f, "-2.5e-07"},
        {0.001f, "0.001"},
        {123456789.0f, "123456790"},
        {16777216.0f, "16777216"},
    };
    for (const Known& k : known) EXPECT_EQ(shortest(k.value), k.text) << k.text;

    // Every value reads back to its bits with no more digits than needed:
    // the digits of the plain form are those of the shortest exponent form.
    std::mt19937 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        const float value = std::bit_cast<float>(bits);
        if (!std::isfinite(value)) continue;
        const std::string text = shortest(value);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), bits) << text;
        char scientific[32];
        const auto end =
            std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific)
                .ptr;
        EXPECT_LE(significant_digits(text), significant_digits(std::string(scientific, end))) << text;
    }
}

}  // namespace
}  // namespace tolvane
