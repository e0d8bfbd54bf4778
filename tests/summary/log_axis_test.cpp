/*
 * Checks the logarithmic axis of the summary: which whole decades it spans for a set of values,
 * where a value lands between its two ends, and how far apart its labels stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "summary/log_axis.h"

namespace tolvane {
namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(LogAxis, SpansTheWholeDecadesOfThePositiveFiniteValues) {
    struct Case {
        const char* what;
        std::vector<float> ppb;
        std::optional<double> threshold;
        int first, last;
    };
    // A lowest value that is itself a power of ten moves the start one decade down, so 1.0 begins
    // at -1 and its bar has length; at the top, 100 ends exactly at 2.
    const Case cases[] = {
        {"one decade inside", {0.2f, 0.5f}, std::nullopt, -1, 0},
        {"a power of ten at the bottom gets a bar", {1.0f, 5.0f}, std::nullopt, -1, 1},
        {"a power of ten at the top", {0.5f, 100.0f}, std::nullopt, -1, 2},
        {"the threshold widens it", {0.5f}, 1000.0, -1, 3},
        {"zero, negative, infinite and NaN have no place",
         {0.0f, -3.0f, infinity, nan, 0.02f},
         std::nullopt,
         -2,
         -1},
        {"nothing positive: a default span", {0.0f, infinity}, std::nullopt, -3, 0},
        {"the smallest float (1.4E-45)", {1e-45f, 3e38f}, std::nullopt, -45, 39},
    };
    for (const Case& c : cases) {
        // A null pointer stands for no threshold.
        const double* threshold = c.threshold ? &*c.threshold : nullptr;
        const LogAxis axis = log_axis_for(c.ppb, threshold, 100, 600);
        EXPECT_EQ(axis.first_decade, c.first) << c.what;
        EXPECT_EQ(axis.last_decade, c.last) << c.what;
    }
}

TEST(LogAxis, PlacesValuesLogLinearlyAndTheUnplaceableAtTheEnds) {
    // Position follows the logarithm: the square root of 10 is 10^0.5, so 100 + (0.5 + 2) * 100 =
    // 350.
    const LogAxis axis{-2, 2, 100, 500};  // 100 units a decade
    struct Case {
        double ppb;
        double x;
    };
    const Case cases[] = {
        {0.01, 100}, {0.1, 200}, {1, 300},   {100, 500},      {std::sqrt(10.0), 350},  // on the axis
        {1e-9, 100}, {1e9, 500},                                                       // clamped
        {0, 100},    {-1, 100},  {nan, 100}, {infinity, 500},  // no place on a log axis
    };
    for (const Case& c : cases) EXPECT_NEAR(x_of(axis, c.ppb), c.x, 1e-9) << c.ppb;
}

TEST(LogAxis, LabelsAtMostAboutADozenDecades) {
    EXPECT_EQ(decades_per_label({-3, 2, 0, 1}), 1);
    EXPECT_EQ(decades_per_label({-12, 0, 0, 1}), 1);
    // 85 decades with a label every 8 come to about 11 labels; every 7 would give more than 12.
    EXPECT_EQ(decades_per_label({-46, 39, 0, 1}), 8);
}

}  // namespace
}  // namespace tolvane
