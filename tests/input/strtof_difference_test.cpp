// Inputs on which this reader and a correctly rounded conversion (the C
// library's strtof) part ways, pinned with the bits each gives. The reader
// rounds to double first and to float second, keeps only 27 significant
// digits, scales tiny values in two steps and rounds subnormal halves away
// from zero; each case shows one of those.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "read_test_support.h"
#include "input/read_free_form_real.h"

namespace tolvane {
namespace {

using testing_support::bits_of;
using testing_support::read_text;

struct Difference {
    const char* why;
    std::string text;
    ReadStatus status;
    std::uint32_t read_bits;
    std::uint32_t strtof_bits;
};

TEST(StrtofDifference, PinnedCases) {
    const Difference cases[] = {
        {"17 digits rounded to double land on a float midpoint, then ties to even", "3.5466795088723302e-03",
         ReadStatus::ok, 0x3B686F68u, 0x3B686F69u},
        {"just above 2^24 + 1, rounded to double onto the midpoint", "16777217.000000001", ReadStatus::ok,
         0x4B800000u, 0x4B800001u},
        {"the digit that breaks the tie lies beyond the 27 kept", "16777217.0000000000000000000001",
         ReadStatus::ok, 0x4B800000u, 0x4B800001u},
        {"an exact midpoint and a 1 in the 59th digit",
         "3.5466795088723301887512207031250000000000000000000000000001e-03", ReadStatus::ok, 0x3B686F68u,
         0x3B686F69u},
        {"just below the midpoint above the largest float, rounded to double onto it: too large",
         "3.4028235677973366e38", ReadStatus::conversion_error, 0x7F800000u, 0x7F7FFFFFu},
        {"just above 2^-150, rounded to double onto it: too small", "7.006492321624086e-46", ReadStatus::ok,
         0x00000000u, 0x00000001u},
        {"an exact subnormal half (2.5 x 2^-149), rounded away from zero",
         "3."
         "503246160812042677309323958224790328200654854691289429392670709724477706714651503716595470905303955"
         "078125"
         "e-45",
         ReadStatus::ok, 0x00000003u, 0x00000002u},
        {"two-step scaling by 10^-66 lands on a subnormal half (4.5 x 2^-149)", "6.3058430894616768e-45",
         ReadStatus::ok, 0x00000005u, 0x00000004u},
        {"two-step scaling by 10^-66 lands on a subnormal half (1000000.5 x 2^-149)",
         "1.4012991649740492e-39", ReadStatus::ok, 0x000F4241u, 0x000F4240u},
        {"two-step scaling by 10^-85 lands on a subnormal half (100.5 x 2^-149)",
         "1.40830495664644115627834823e-43", ReadStatus::ok, 0x00000065u, 0x00000064u},
    };
    for (const Difference& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.text);
        const testing_support::ReadResult result = read_text(c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.stored_bits, c.read_bits);
        EXPECT_EQ(bits_of(std::strtof(c.text.c_str(), nullptr)), c.strtof_bits);
    }
}

}  // namespace
}  // namespace tolvane
