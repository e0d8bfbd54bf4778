// The model's log10 and 10^y against MPFR: correct rounding on a million
// arguments of each kind the model produces, the slow stage on its own, the
// fast stage's error bound, and the subnormal and overflow edges of 10^y.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <initializer_list>
#include <ios>
#include <span>

#include "model/exp10.h"
#include "model/log10.h"
#include "tests/model/hard_cases.h"
#include "tests/model/published_worst_cases.h"
#include "tests/model/model_arguments.h"
#include "tests/model/reference_functions.h"
#include "model/double_double.h"

namespace tolvane {
namespace {

constexpr int arguments_per_family = 1000000;

long double long_double_screen(const ArgumentFamily& family, double a) {
    return family.power_of_ten ? exp10l(static_cast<long double>(a)) : log10l(static_cast<long double>(a));
}

class ModelArguments : public testing::TestWithParam<ArgumentFamily> {};

TEST_P(ModelArguments, CorrectlyRounded) {
    const ArgumentFamily& family = GetParam();
    RoundingCheck check;
    std::uint64_t slow = 0;
    int failures = 0;
    for_each_argument(family, arguments_per_family, [&](double a) {
        double ours;
        if (family.power_of_ten) {
            ours = correctly_rounded_exp10(a);
            // Outside these limits the answer needs neither stage.
            if (a >= -324 && a < 309 && std::fabs(a) >= 0x1p-56) {
                const ScaledDoubleDouble fast = exp10_double_double(a);
                double unused;
                slow += !(fast.scale >= -1021 &&
                          round_if_decided(fast.value, fast.value.hi * exp10_fast_error_bound, unused));
            }
        } else {
            ours = correctly_rounded_log10(a);
            const DoubleDouble fast = log10_double_double(a);
            double unused;
            slow += !round_if_decided(fast, std::fabs(fast.hi) * log10_fast_error_bound, unused);
        }
        const bool in_range = !family.power_of_ten || (a >= -324 && a < 309);
        if (in_range &&
            !check.check(ours, long_double_screen(family, a), a,
                         family.power_of_ten ? mpfr_exp10 : mpfr_log10) &&
            ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << family.name << " at " << a << ": " << ours;
        }
    });
    EXPECT_EQ(failures, 0);
    RecordProperty("sent_to_mpfr", static_cast<int>(check.sent_to_mpfr));
    RecordProperty("slow_path", static_cast<int>(slow));
    std::printf("%s: %llu arguments, %llu checked by MPFR, %llu took the slow path\n", family.name,
                static_cast<unsigned long long>(check.checked),
                static_cast<unsigned long long>(check.sent_to_mpfr), static_cast<unsigned long long>(slow));
}

INSTANTIATE_TEST_SUITE_P(Families, ModelArguments, testing::ValuesIn(model_argument_families),
                         [](const testing::TestParamInfo<ArgumentFamily>& info) {
                             return std::to_string(info.index);
                         });

// The slow stages answer every argument, not only the rare ones they get.
TEST(SlowStages, CorrectlyRoundedOnTheirOwn) {
    for (const ArgumentFamily& family : model_argument_families) {
        int failures = 0;
        for_each_argument(family, 10000, [&](double a) {
            if (family.power_of_ten ? (a < -324 || a >= 309 || std::fabs(a) < 0x1p-56) : false) {
                return;
            }
            const double ours = family.power_of_ten ? exp10_accurate(a) : log10_accurate(a);
            const double exact = family.power_of_ten ? mpfr_exp10(a) : mpfr_log10(a);
            if (std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(exact) &&
                ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << family.name << " at " << a << ": " << ours << " instead of "
                              << exact;
            }
        });
    }
}

// The hardest arguments known, on the slow stages alone: the error bounds
// written beside log10_accurate and exp10_accurate (within 2^-81 and 2^-116
// ulp of the exact result) against arguments at least 2^-62 ulp from a
// halfway point. Each answer must be MPFR's, as stored.
TEST(SlowStages, AnswerTheHardestCasesAsMpfr) {
    const auto check = [](std::span<const HardCase> cases, bool power_of_ten) {
        for (const HardCase& row : cases) {
            const double ours = power_of_ten ? exp10_accurate(row.argument) : log10_accurate(row.argument);
            const double exact = power_of_ten ? mpfr_exp10(row.argument) : mpfr_log10(row.argument);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(exact))
                << (power_of_ten ? "10^" : "log10 of ") << std::hexfloat << row.argument << ": " << ours
                << " instead of " << exact;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(exact), std::bit_cast<std::uint64_t>(row.expected));
        }
    };
    check(published_log10_worst_cases, false);
    check(published_exp10_worst_cases, true);
    check(hard_log10_cases, false);
    check(hard_exp10_cases, true);
}

// The rounding test is only as good as the bound it trusts: the measured
// error stays 16 times below it.
TEST(FastStages, ErrorWellInsideTheBound) {
    double worst_log10 = 0;
    double worst_exp10 = 0;
    for (const ArgumentFamily& family : model_argument_families) {
        for_each_argument(family, 4000, [&](double a) {
            if (!family.power_of_ten) {
                worst_log10 = std::max(worst_log10, relative_error_of_log10(log10_double_double(a), a));
            } else if (a >= -324 && a < 309 && std::fabs(a) >= 0x1p-56) {
                worst_exp10 = std::max(worst_exp10, relative_error_of_exp10(exp10_double_double(a), a));
            }
        });
    }
    // Next to 1, where log10 is smallest and relative error largest.
    for (double x = 1 - 0x1p-8; x < 1 + 0x1p-7; x += 0x1.3p-17) {
        worst_log10 = std::max(worst_log10, relative_error_of_log10(log10_double_double(x), x));
    }
    std::printf("worst relative error: log10 2^%.1f, exp10 2^%.1f\n", std::log2(worst_log10),
                std::log2(worst_exp10));
    EXPECT_LT(worst_log10, log10_fast_error_bound / 16) << std::log2(worst_log10);
    EXPECT_LT(worst_exp10, exp10_fast_error_bound / 16) << std::log2(worst_exp10);
}

TEST(CorrectlyRoundedLog10, SubnormalAndExtremeArguments) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::bit_cast<double>(1 + random() % 0x000fffffffffffffu);  // subnormal
        ASSERT_EQ(correctly_rounded_log10(x), mpfr_log10(x)) << std::hexfloat << x;
    }
    for (const double x :
         {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
          std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), std::numeric_limits<double>::max()}) {
        EXPECT_EQ(correctly_rounded_log10(x), mpfr_log10(x)) << std::hexfloat << x;
    }
}

// The largest y (searching double bit patterns) for which mpfr_exp10(y) is
// still below `limit`, for 10^y increasing.
double last_exponent_below(double limit, double low, double high) {
    while (std::nextafter(low, high) < high) {
        const double middle = low + (high - low) / 2;
        (mpfr_exp10(middle) < limit ? low : high) = middle;
    }
    return low;
}

// Around each edge, 200 neighbouring doubles: the overflow to infinity, the
// last subnormal result and the first nonzero one.
TEST(CorrectlyRoundedExp10, OverflowAndUnderflowEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {
        last_exponent_below(inf, 308, 309),
        last_exponent_below(std::numeric_limits<double>::min(), -308, -307),
        last_exponent_below(std::numeric_limits<double>::denorm_min(), -324, -323),
    };
    for (const double edge : edges) {
        double y = edge;
        for (int i = 0; i < 100; ++i) {
            y = std::nextafter(y, -inf);
        }
        for (int i = 0; i < 200; ++i, y = std::nextafter(y, inf)) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(correctly_rounded_exp10(y)),
                      std::bit_cast<std::uint64_t>(mpfr_exp10(y)))
                << std::hexfloat << y;
        }
    }
    EXPECT_EQ(correctly_rounded_exp10(std::nextafter(edges[0], inf)), inf);
}

TEST(CorrectlyRoundedExp10, SubnormalResults) {
    std::mt19937_64 random(9);
    for (int i = 0; i < 20000; ++i) {
        const double y = -323.7 + 16.0 * static_cast<double>(random() >> 11) * 0x1p-53;  // 10^y below 2^-1022
        ASSERT_EQ(std::bit_cast<std::uint64_t>(correctly_rounded_exp10(y)),
                  std::bit_cast<std::uint64_t>(mpfr_exp10(y)))
            << std::hexfloat << y;
    }
}

// The cases stored for every build are hard (within 2^-20 ulp of a halfway
// point, so 2^-73 relative) and their stored answers are MPFR's.
TEST(HardCases, LieNextToHalfwayPoints) {
    for (const HardCase& row : hard_log10_cases) {
        EXPECT_LT(log10_distance_from_halfway(row.argument), 0x1p-20) << std::hexfloat << row.argument;
        EXPECT_EQ(row.expected, mpfr_log10(row.argument)) << std::hexfloat << row.argument;
    }
    for (const HardCase& row : hard_exp10_cases) {
        EXPECT_LT(exp10_distance_from_halfway(row.argument), 0x1p-20) << std::hexfloat << row.argument;
        EXPECT_EQ(row.expected, mpfr_exp10(row.argument)) << std::hexfloat << row.argument;
    }
}

// The stored answers to the published worst cases are MPFR's.
TEST(HardCases, PublishedWorstCasesStoreMpfrAnswers) {
    for (const HardCase& row : published_log10_worst_cases) {
        EXPECT_EQ(row.expected, mpfr_log10(row.argument)) << std::hexfloat << row.argument;
    }
    for (const HardCase& row : published_exp10_worst_cases) {
        EXPECT_EQ(row.expected, mpfr_exp10(row.argument)) << std::hexfloat << row.argument;
    }
}

}  // namespace
}  // namespace tolvane
