/*
 * Feeds rows one by one into a SummaryRows and checks both what it keeps and what it counts. The
 * ranking is read back through ranked_rows and compared by row number, while the counters and the
 * decade histogram are read directly from the struct.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "summary/summary_rows.h"

namespace tolvane {
namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The name follows from the row number, so row 3 is called c3; only the row and the ppb vary
// between calls.
ScreenedChemical chemical(std::uint64_t row, float ppb) {
    return {row, "c" + std::to_string(row), ppb, "", 1, 1, false};
}

std::vector<std::uint64_t> ranked_row_numbers(SummaryRows& rows) {
    std::vector<std::uint64_t> order;
    for (const ScreenedChemical& c : ranked_rows(rows)) order.push_back(c.row);
    return order;
}

TEST(SummaryRows, RanksHighestFirstWithTiesInInputOrder) {
    SummaryRows rows = summary_rows(0.5);
    const float ppb[] = {0.1f, nan, 2.0f, 0.0f, infinity, -1.0f, 2.0f, -0.0f, 0.5f, 3e-30f};
    for (std::uint64_t i = 0; i < std::size(ppb); ++i) add_screened(rows, chemical(i + 1, ppb[i]));
    // inf, 2 (row 3), 2 (row 7), 0.5, 0.1, 3e-30, 0 and -0 in input order, -1, NaN.
    EXPECT_EQ(ranked_row_numbers(rows), (std::vector<std::uint64_t>{5, 3, 7, 9, 1, 10, 4, 8, 6, 2}));
    EXPECT_EQ(rows.screened, 10u);
    EXPECT_EQ(rows.above, 3u);  // inf and the two 2s; 0.5 is not above 0.5
    EXPECT_EQ(rows.decades.infinite, 1u);
    EXPECT_EQ(rows.decades.not_a_number, 1u);
    EXPECT_EQ(rows.decades.zero_or_less, 3u);
    // 0.1 and 0.5 share decade -1, the two 2s fall in decade 0 and 3e-30 in decade -30. With the
    // three, one and one counted above, all ten rows are accounted for.
    EXPECT_EQ(rows.decades.by_decade, (std::map<int, std::uint64_t>{{-30, 1}, {-1, 2}, {0, 2}}));
}

TEST(SummaryRows, KeepsOnlyTheHighestButCountsEveryRow) {
    SummaryRows rows = summary_rows(std::nullopt);
    // The limits are set before the first row is added; they cap the stored rows, not the
    // counters.
    rows.listed_limit = 3;
    rows.rejected_limit = 2;
    // Each value from 0 to 9 ppb occurs ten times, so 10 rows count as zero or less and 90 fall in
    // decade 0.
    for (std::uint64_t i = 1; i <= 100; ++i) add_screened(rows, chemical(i, static_cast<float>(i % 10)));
    for (std::uint64_t i = 101; i <= 105; ++i) add_rejected(rows, {i, "r", "koc: number reqd"});
    // Three rows of 9 ppb, the first three in the input.
    EXPECT_EQ(ranked_row_numbers(rows), (std::vector<std::uint64_t>{9, 19, 29}));
    EXPECT_EQ(rows.read, 105u);
    EXPECT_EQ(rows.screened, 100u);
    EXPECT_EQ(rows.rejected, 5u);
    ASSERT_EQ(rows.rejected_rows.size(), 2u);
    EXPECT_EQ(rows.rejected_rows[1].row, 102u);
    EXPECT_EQ(rows.decades.zero_or_less, 10u);
    EXPECT_EQ(rows.decades.by_decade.at(0), 90u);
}

}  // namespace
}  // namespace tolvane
