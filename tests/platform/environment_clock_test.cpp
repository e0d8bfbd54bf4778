/*
 * Tests the lookup of environment variables in any letter case and the replaceable source of local
 * time. Both act on state of the whole process, so the fixture removes its variables after each
 * test and the clock test puts the system source back.
 */
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/environment.h"
#include "tests/platform/test_environment.h"

namespace tolvane {
namespace {

class Environment : public ::testing::Test {
protected:
    // Where names are case-sensitive the two spellings are separate variables, so both must go.
    void TearDown() override {
        test_support::remove_variable("TOLVANE_PROBE");
        test_support::remove_variable("tolvane_probe");
    }
};

TEST_F(Environment, LooksUpWithoutRegardToCaseAndStripsBlanks) {
    EXPECT_EQ(environment_value_any_case("TOLVANE_PROBE"), std::nullopt);
    test_support::set_variable("tolvane_probe", "  /tmp/trace file.txt  ");
    EXPECT_EQ(environment_value_any_case("TOLVANE_PROBE"), "/tmp/trace file.txt");
    // Both spellings are now set, and the exact one must win over the lowercase one.
    test_support::set_variable("TOLVANE_PROBE", "exact");
    EXPECT_EQ(environment_value_any_case("TOLVANE_PROBE"), "exact");
}

TEST_F(Environment, AnEmptyValueCountsAsNotSetButBlanksDoNot) {
    test_support::set_variable("TOLVANE_PROBE", "");
    EXPECT_EQ(environment_value_any_case("TOLVANE_PROBE"), std::nullopt);
    test_support::set_variable("TOLVANE_PROBE", "   ");
    EXPECT_EQ(environment_value_any_case("TOLVANE_PROBE"), "");
}

LocalTime fixed_time() { return {2024, 3, 4, 9, 7, 5}; }

TEST(Clock, ReadsTheSystemClockUnlessATestFixesIt) {
    const LocalTime now = local_time_now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    set_local_time_source(fixed_time);
    EXPECT_EQ(local_time_now().minute, 7);
    // A null source returns to the system clock; otherwise later tests in this process would read
    // the fixed time.
    set_local_time_source(nullptr);
    EXPECT_GE(local_time_now().year, 2024);
}

}  // namespace
}  // namespace tolvane
