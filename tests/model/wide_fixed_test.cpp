#include <gtest/gtest.h>

#include <cstdint>

#include "model/wide_fixed.h"

namespace tolvane {
namespace {

WideFixed integer(std::uint64_t n) {
    WideFixed a;
    a.limb[3] = n;
    return a;
}

// Operands outside what a WideFixed holds stop the program rather than wrap
// into a wrong slow-stage result.
TEST(WideFixedDeathTest, OperandsBeyondItsRangeStopTheProgram) {
    EXPECT_DEATH(wide_fixed_from_double(0x1p63), "a WideFixed holds magnitudes below 2\\^63");
    EXPECT_DEATH(wide_fixed_from_double(-0x1p64), "a WideFixed holds magnitudes below 2\\^63");
    EXPECT_DEATH(integer(std::uint64_t{1} << 32) * integer(std::uint64_t{1} << 31),
                 "the product's magnitude stays below 2\\^63");
    EXPECT_DEATH(multiplied(integer(std::uint64_t{1} << 40), std::int64_t{1} << 23),
                 "the product's magnitude stays below 2\\^63");
    EXPECT_DEATH(divided(integer(1), 0), "n != 0");
    EXPECT_DEATH(shifted_down(integer(1), 64), "a shift within one limb");
    // Just inside the limits, all is well.
    EXPECT_EQ(wide_fixed_from_double(0x1.fffffffffffffp62).limb[3], std::uint64_t{0x7ffffffffffffc00});
    EXPECT_EQ((integer(std::uint64_t{1} << 31) * integer(std::uint64_t{1} << 31)).limb[3],
              std::uint64_t{1} << 62);
    EXPECT_TRUE(magnitude_below(wide_fixed_from_double(-0x1p-14), -13));
    EXPECT_FALSE(magnitude_below(wide_fixed_from_double(-0x1p-13), -13));
}

}  // namespace
}  // namespace tolvane
