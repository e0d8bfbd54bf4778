#include "model/screening.h"
#include "model/screening_formula.h"
#include "tests/model/model_arguments.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <ios>
#include <string>

namespace tolvane {
namespace {

struct WorkedRow {
    float rate, applications, koc, half_life;
    float k, leaching_index, total_use, concentration;
    bool out_of_range;
};

// Worked values at 7 significant digits; K is checked through the index.
const WorkedRow worked_rows[] = {
    {1, 1, 100, 20, 2.021189f, 2.327262f, 1, 0.1508794f, false},
    {2, 3, 100, 20, 2.021189f, 2.327262f, 6, 0.9052765f, false},
    {1, 1, 10, 6, 1.176091f, 0.0f, 1, 0.005741165f, false},
    {1, 1, 100, 3, 2.021189f, -0.6084386f, 1, 0.002442601f, false},
    {1, 1, 100, 1500, 2.021189f, 6.282014f, 1, 38.99680f, false},
    {1, 1, 100, 1600, 2.021189f, 6.284883f, 1, 39.15427f, false},
    {1, 2, 9995, 30, 4.0f, 0.0f, 2, 0.01148233f, false},
    {1, 2, 9996, 30, 4.000043f, -0.00006065967f, 2, 0.012f, true},
    {-1, 1, 100, 20, 2.021189f, 2.327262f, -1, -0.1508794f, false},
};

testing::AssertionResult within_7_digits(float actual, float expected) {
    const double tolerance = std::fabs(static_cast<double>(expected)) * 6e-7 + 1e-12;
    if (std::fabs(static_cast<double>(actual) - expected) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " differs from " << expected;
}

TEST(ComputeScreening, WorkedRows) {
    for (const WorkedRow& row : worked_rows) {
        SCOPED_TRACE(testing::Message() << "koc " << row.koc << " half-life " << row.half_life);
        const ScreeningResult r = compute_screening({row.rate, row.applications, row.koc, row.half_life});
        EXPECT_TRUE(within_7_digits(r.leaching_index, row.leaching_index));
        EXPECT_EQ(r.total_use, row.total_use);
        EXPECT_TRUE(within_7_digits(r.concentration, row.concentration));
        EXPECT_EQ(r.koc_out_of_range, row.out_of_range);
    }
}

// Worked step by step with MPFR, each step rounded where the model rounds it:
// K = log10(255) = 2.4065401804... stored as 2.40654016 (0x1.340982p+1);
// L = log10(40.5) (4 - K) = 2.56141496 stored (0x1.47dc72p+1);
// factor = 10^(0.61 L - 2.241) = 0.20963472513818709 (a double, 0x1.ad54f884987fep-3).
// At a total use of 6.2 the factor's double value matters: rounding it to 32 bits
// first would give 0x1.4cbb72p+0, one float lower.
TEST(ComputeScreening, StoredValuesAreTheExact32BitRoundings) {
    const struct {
        float rate;
        float total_use;
        float concentration;
    } rows[] = {
        {1.5f, 3.0f, 0x1.41ffbap-1f},  // 0.628904164
        {3.1f, 6.2f, 0x1.4cbb74p+0f},  // 1.29973531
    };
    for (const auto& row : rows) {
        const ScreeningResult r = compute_screening({row.rate, 2.0f, 250.0f, 45.5f});
        EXPECT_EQ(r.leaching_index, 0x1.47dc72p+1f);
        EXPECT_EQ(r.total_use, row.total_use);
        EXPECT_EQ(r.concentration, row.concentration) << row.rate;
    }
}

TEST(ComputeScreening, HalfLifeBreaks) {
    // 6 takes the middle formula (index 0) and so does 1500; just above 1500 the index steps up.
    EXPECT_EQ(compute_screening({1, 1, 100, 6}).leaching_index, 0.0f);
    const float just_below_six = std::nextafter(6.0f, 0.0f);
    EXPECT_LT(compute_screening({1, 1, 100, just_below_six}).leaching_index, 0.0f);
    const float at_1500 = compute_screening({1, 1, 100, 1500}).leaching_index;
    const float above_1500 = compute_screening({1, 1, 100, std::nextafter(1500.0f, 2000.0f)}).leaching_index;
    EXPECT_TRUE(within_7_digits(at_1500, 6.282014f));
    EXPECT_GT(above_1500, at_1500 * 1.0004f);
}

TEST(ComputeScreening, KocLimitIsStrict) {
    const ScreeningResult at_limit = compute_screening({1, 2, 9995, 30});
    EXPECT_FALSE(at_limit.koc_out_of_range);
    EXPECT_EQ(at_limit.leaching_index, 0.0f);
    const ScreeningResult above = compute_screening({1, 2, std::nextafter(9995.0f, 1e9f), 30});
    EXPECT_TRUE(above.koc_out_of_range);
    EXPECT_EQ(above.concentration, static_cast<float>(static_cast<double>(0.006f) * 2.0));
    // The index is still computed above the limit (K rounds to 4 just above 9995).
    EXPECT_LT(compute_screening({1, 2, 9996, 30}).leaching_index, 0.0f);
}

TEST(ComputeScreening, ConcentrationIsProportionalToTotalUse) {
    const float single = compute_screening({1, 1, 300, 60}).concentration;
    EXPECT_EQ(compute_screening({2, 1, 300, 60}).concentration, 2 * single);
    EXPECT_EQ(compute_screening({1, 2, 300, 60}).concentration, 2 * single);
    EXPECT_EQ(compute_screening({0, 5, 300, 60}).concentration, 0.0f);
}

TEST(ComputeScreening, NegativeKocBelowMinusFourGivesPositiveIndexForShortHalfLife) {
    EXPECT_GT(compute_screening({1, 1, -4.5f, 3}).leaching_index, 0.0f);
}

TEST(ComputeScreening, IeeeExtremesFollowIeeeArithmetic) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    constexpr float huge = std::numeric_limits<float>::max();
    // Overflowing total use becomes infinity, and so does the concentration.
    EXPECT_EQ(compute_screening({huge, huge, 100, 20}).concentration, inf);
    EXPECT_EQ(compute_screening({-huge, huge, 100, 20}).concentration, -inf);
    // Underflow gives zero; a subnormal rate still works.
    EXPECT_EQ(compute_screening({tiny, tiny, 100, 20}).concentration, 0.0f);
    EXPECT_GE(compute_screening({tiny, 1, 100, 20}).concentration, 0.0f);
    // An infinite half-life takes the upper formula; an infinite Koc the fixed factor.
    EXPECT_TRUE(within_7_digits(compute_screening({1, 1, 100, inf}).leaching_index, 6.284883f));
    const ScreeningResult inf_koc = compute_screening({1, 1, inf, 20});
    EXPECT_TRUE(inf_koc.koc_out_of_range);
    EXPECT_EQ(inf_koc.concentration, 0.006f);
    EXPECT_EQ(compute_screening({-0.0f, 1, 100, 20}).total_use, 0.0f);
}

// The model's own log10 and 10^y change no stored 32-bit value against the
// same steps on the C library's functions, over inputs drawn by bit pattern
// from every binade (`make exhaustive` scans every float K and concentration).
TEST(ComputeScreening, SameStoredBitsAsWithTheCLibrary) {
    const auto c_log10 = [](double x) { return std::log10(x); };
    const auto c_power_of_ten = [](double y) { return std::pow(10.0, y); };
    std::mt19937_64 random(17);
    const auto any_float_between = [&](float low, float high) {  // of one sign, |low| <= |high|
        return float_between_patterns(std::bit_cast<std::uint32_t>(low), std::bit_cast<std::uint32_t>(high),
                                      random());
    };
    int differences = 0;
    for (int i = 0; i < 300000; ++i) {
        const float koc = i % 4 == 0 ? any_float_between(-0.0f, -4.9999995f) : any_float_between(0.0f, 3e38f);
        const float half_life =
            i % 2 == 0 ? any_float_between(1e-45f, 6.0f) : any_float_between(6.0f, 1500.0f);
        const ScreeningInputs in{1.0f, 1.0f, koc, half_life};
        const ScreeningResult ours = compute_screening(in);
        const ScreeningResult c_library = screening_with(in, c_log10, c_power_of_ten);
        if ((std::bit_cast<std::uint32_t>(ours.leaching_index) !=
                 std::bit_cast<std::uint32_t>(c_library.leaching_index) ||
             std::bit_cast<std::uint32_t>(ours.concentration) !=
                 std::bit_cast<std::uint32_t>(c_library.concentration)) &&
            ++differences <= 10) {
            ADD_FAILURE() << std::hexfloat << "koc " << koc << " half-life " << half_life << ": index "
                          << ours.leaching_index << " / " << c_library.leaching_index << ", concentration "
                          << ours.concentration << " / " << c_library.concentration;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(KocHasModelAnswer, OnlyAboveMinusFive) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float koc;
        bool answer;
    } rows[] = {
        {100, true},
        {0, true},
        {std::nextafter(-5.0f, 0.0f), true},
        {-5, false},
        {-6, false},
        {-inf, false},
        {inf, true},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(koc_has_model_answer(row.koc), row.answer) << row.koc;
        if (row.answer) {
            EXPECT_FALSE(std::isnan(compute_screening({1, 1, row.koc, 20}).concentration)) << row.koc;
        }
    }
}

}  // namespace
}  // namespace tolvane
