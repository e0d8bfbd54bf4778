// The model's log10 and 10^y on the cases with known answers: IEEE special
// values, exact powers of ten, and the hardest arguments of the model's range
// (results within 2^-22 ulp of a halfway point, found by tools/find_hard_cases
// with MPFR). No MPFR here, so every build runs these.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <initializer_list>
#include <ios>
#include <string>

#include "model/exp10.h"
#include "model/log10.h"
#include "tests/model/hard_cases.h"
#include "tests/model/model_arguments.h"
#include "tests/model/published_worst_cases.h"
#include "model/double_double.h"

namespace tolvane {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double tiny = std::numeric_limits<double>::denorm_min();

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

// Same value, same sign of zero; any NaN matches any NaN.
testing::AssertionResult same_double(double actual, double expected) {
    if ((std::isnan(actual) && std::isnan(expected)) || bits_of(actual) == bits_of(expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << std::hexfloat << actual << " instead of " << expected;
}

struct SpecialRow {
    double argument;
    double expected;
};

TEST(CorrectlyRoundedLog10, IeeeSpecialValues) {
    const SpecialRow rows[] = {
        {0.0, -inf}, {-0.0, -inf}, {-1.0, nan}, {-tiny, nan}, {-inf, nan},
        {inf, inf},  {nan, nan},   {-nan, nan}, {1.0, 0.0},
    };
    for (const SpecialRow& row : rows) {
        EXPECT_TRUE(same_double(correctly_rounded_log10(row.argument), row.expected)) << row.argument;
    }
}

TEST(CorrectlyRoundedLog10, PowersOfTenGiveTheirExponent) {
    double power = 1.0;
    for (int k = 0; k <= 22; ++k, power *= 10) {  // 10^0 .. 10^22 are exact doubles
        EXPECT_TRUE(same_double(correctly_rounded_log10(power), k)) << k;
    }
}

TEST(CorrectlyRoundedExp10, IeeeSpecialValuesAndLimits) {
    const SpecialRow rows[] = {
        {nan, nan},      {inf, inf},
        {-inf, 0.0},     {0.0, 1.0},
        {-0.0, 1.0},     {tiny, 1.0},
        {-tiny, 1.0},    {0x1p-56, 1.0},
        {-0x1p-56, 1.0}, {-0x1p-53, 0x1.ffffffffffffep-1},  // 1 - 2.30 2^-53 rounds to 1 - 2^-52
        {309.0, inf},    {1e300, inf},
        {-325.0, 0.0},   {-1e300, 0.0},
        {308.0, 1e308},  {-1.0, 0.1},
        {-3.0, 0.001},   {23.0, 1e23},  // halfway between two doubles: the even one
    };
    for (const SpecialRow& row : rows) {
        EXPECT_TRUE(same_double(correctly_rounded_exp10(row.argument), row.expected))
            << std::hexfloat << row.argument;
    }
}

TEST(CorrectlyRoundedExp10, IntegersUpTo22AreExact) {
    double power = 1.0;
    for (int k = 0; k <= 22; ++k, power *= 10) {  // each product exact
        EXPECT_TRUE(same_double(correctly_rounded_exp10(k), power)) << k;
    }
}

// The fast stage cannot decide these: they are answered by the slow one.
TEST(CorrectlyRoundedLog10, HardestArgumentsOfTheModel) {
    for (const HardCase& row : hard_log10_cases) {
        const DoubleDouble fast = log10_double_double(row.argument);
        double unused;
        EXPECT_FALSE(round_if_decided(fast, std::fabs(fast.hi) * log10_fast_error_bound, unused));
        EXPECT_TRUE(same_double(correctly_rounded_log10(row.argument), row.expected))
            << std::hexfloat << row.argument;
    }
}

TEST(CorrectlyRoundedExp10, HardestArgumentsOfTheModel) {
    for (const HardCase& row : hard_exp10_cases) {
        const ScaledDoubleDouble fast = exp10_double_double(row.argument);
        double unused;
        EXPECT_FALSE(round_if_decided(fast.value, fast.value.hi * exp10_fast_error_bound, unused));
        EXPECT_TRUE(same_double(correctly_rounded_exp10(row.argument), row.expected))
            << std::hexfloat << row.argument;
    }
}

// The published worst cases of binary64 log10 and 10^x, on both paths of
// products: no fast stage may decide them wrongly, whatever the path.
TEST(ModelFunctions, PublishedWorstCases) {
    for (const bool fused : {false, true}) {
        if (fused && !processor_has_fma()) {
            continue;
        }
        for (const HardCase& row : published_log10_worst_cases) {
            EXPECT_TRUE(same_double(correctly_rounded_log10_with(row.argument, fused), row.expected))
                << "log10 of " << std::hexfloat << row.argument << (fused ? ", fused" : ", plain");
        }
        for (const HardCase& row : published_exp10_worst_cases) {
            EXPECT_TRUE(same_double(correctly_rounded_exp10_with(row.argument, fused), row.expected))
                << "10^" << std::hexfloat << row.argument << (fused ? ", fused" : ", plain");
        }
    }
}

// FNV-1a over the result bits of a family's first 200000 arguments. The MPFR
// suite proves the same sequences correctly rounded; these digests carry that
// to builds without MPFR (another C library, another compiler or CPU).
std::uint64_t results_digest(const ArgumentFamily& family) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    for_each_argument(family, 200000, [&](double a) {
        const double r = family.power_of_ten ? correctly_rounded_exp10(a) : correctly_rounded_log10(a);
        digest = (digest ^ bits_of(r)) * 0x100000001b3u;
    });
    return digest;
}

TEST(ModelFunctions, SameBitsOnEveryBuild) {
    const std::uint64_t expected[] = {
        0x85fbb951ad596c5du, 0x367e164265452fe2u, 0x3c891347e7c4ae09u,
        0xe02ba7286d61e1dbu, 0x03fb81e083b60a92u, 0x94ba3a486e6f6864u,
    };
    int i = 0;
    for (const ArgumentFamily& family : model_argument_families) {
        EXPECT_EQ(results_digest(family), expected[i++]) << family.name;
    }
}

// Dekker's product and the fused multiply-add give the same exact products, so
// the fast stages give the same double-doubles either way (and so do builds
// for processors without the instruction).
TEST(ModelFunctions, FusedAndDekkerProductsGiveTheSameBits) {
    if (!processor_has_fma()) {
        GTEST_SKIP() << "this processor has no fused multiply-add";
    }
    for (const ArgumentFamily& family : model_argument_families) {
        int differences = 0;
        for_each_argument(family, 200000, [&](double a) {
            DoubleDouble fused, dekker;
            if (family.power_of_ten) {
                if (a < -324 || a >= 309 || std::fabs(a) < 0x1p-56) {
                    return;
                }
                fused = exp10_double_double(a, true).value;
                dekker = exp10_double_double(a, false).value;
            } else {
                fused = log10_double_double(a, true);
                dekker = log10_double_double(a, false);
            }
            if ((bits_of(fused.hi) != bits_of(dekker.hi) || bits_of(fused.lo) != bits_of(dekker.lo)) &&
                ++differences <= 10) {
                ADD_FAILURE() << std::hexfloat << family.name << " at " << a;
            }
        });
    }
}

// Each path of products carried through to the rounded result, rounding test
// and slow stage included: the plain path is what a processor without the
// fused multiply-add runs, and the digests above see only this processor's.
TEST(ModelFunctions, BothProductPathsRoundToTheSameResults) {
    for (const bool fused : {false, true}) {
        if (fused && !processor_has_fma()) {
            continue;
        }
        for (const ArgumentFamily& family : model_argument_families) {
            int differences = 0;
            for_each_argument(family, 200000, [&](double a) {
                const double path = family.power_of_ten ? correctly_rounded_exp10_with(a, fused)
                                                        : correctly_rounded_log10_with(a, fused);
                const double usual =
                    family.power_of_ten ? correctly_rounded_exp10(a) : correctly_rounded_log10(a);
                if (!same_double(path, usual) && ++differences <= 10) {
                    ADD_FAILURE() << family.name << (fused ? ", fused" : ", plain") << " at " << std::hexfloat
                                  << a;
                }
            });
        }
    }
    for (const HardCase& row : hard_log10_cases) {
        EXPECT_TRUE(same_double(correctly_rounded_log10_with(row.argument, false), row.expected));
    }
    for (const HardCase& row : hard_exp10_cases) {
        EXPECT_TRUE(same_double(correctly_rounded_exp10_with(row.argument, false), row.expected));
    }
}

}  // namespace
}  // namespace tolvane
