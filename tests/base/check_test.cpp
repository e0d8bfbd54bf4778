#include <gtest/gtest.h>

#include "base/check.h"

namespace tolvane {
namespace {

// A broken invariant names the file, the line and the condition, and the
// check's message when it gives one.
TEST(InvariantCheckDeathTest, ABrokenCheckStopsTheProgramNamingItsCondition) {
    int limit = 3;
    EXPECT_DEATH(TOLVANE_CHECK(limit > 5), "check_test\\.cpp:.*: internal error: limit > 5 does not hold");
    EXPECT_DEATH(TOLVANE_CHECK(limit > 5, "a limit above five"),
                 "check_test\\.cpp:.*: internal error: limit > 5 does not hold \\(a limit above five\\)");
    TOLVANE_CHECK(limit == 3, "a check that holds goes on");
    EXPECT_EQ(limit, 3);
}

// Checks of the hot paths are assertions: in a build with NDEBUG their
// condition is not even evaluated.
TEST(InvariantCheckDeathTest, AssertionsStopTheProgramOnlyInBuildsWithoutNDEBUG) {
    int evaluated = 0;
#ifdef NDEBUG
    TOLVANE_ASSERT(++evaluated == 2);
    TOLVANE_ASSERT(++evaluated == 2, "with a message");
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_DEATH(TOLVANE_ASSERT(++evaluated == 2), "internal error: \\+\\+evaluated == 2");
    EXPECT_DEATH(TOLVANE_ASSERT(++evaluated == 2, "with a message"),
                 "internal error: \\+\\+evaluated == 2 does not hold \\(with a message\\)");
#endif
}

}  // namespace
}  // namespace tolvane
