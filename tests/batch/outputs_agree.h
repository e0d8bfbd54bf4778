#pragma once

// The one check of every batch stop: the report is whole run blocks and
// agrees with the results row by row.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/batch/batch_test_support.h"

namespace tolvane::batch_testing {

inline constexpr std::string_view banner_first_line = "                           TOLVANE";
inline constexpr std::size_t banner_lines = 8;
inline constexpr std::string_view block_first_line = " Tolvane version 2.3";
inline constexpr std::string_view block_end_line =
    " ************************************************************************";

// The lines of a text that ends in CR LF; a torn last line fails the test.
inline std::vector<std::string> report_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string_view::npos; at = end + 2) {
        lines.emplace_back(text.substr(at, end - at));
    }
    EXPECT_EQ(at, text.size()) << "the report ends in a torn line";
    return lines;
}

// The chemicals of the run blocks that a run appended, in order: a banner
// first when anything was appended, then whole blocks (12 lines, or 17 with
// the note beyond the regression), each ended by its star line and a blank
// line.
inline std::vector<std::string> run_block_chemicals(std::string_view appended) {
    const std::vector<std::string> lines = report_lines(appended);
    std::vector<std::string> chemicals;
    if (lines.empty()) return chemicals;
    EXPECT_GE(lines.size(), banner_lines);
    EXPECT_EQ(lines[0], banner_first_line);
    std::size_t at = banner_lines;
    while (at < lines.size()) {
        const std::size_t start = at;
        EXPECT_EQ(lines[at], block_first_line) << "line " << at;
        if (at + 1 < lines.size())
            chemicals.push_back(lines[at + 1].substr(std::string_view(" chemical:").size()));
        while (at < lines.size() && lines[at] != block_end_line) ++at;
        const bool whole = at + 1 < lines.size() && lines[at + 1] == " ";
        EXPECT_TRUE(whole) << "torn run block from line " << start;
        if (!whole) break;
        at += 2;
        EXPECT_TRUE(at - start == 12 || at - start == 17) << "a block of " << at - start << " lines";
    }
    return chemicals;
}

// Checks that the report (`before` and what the run appended) is whole run
// blocks and that the results (CSV, possibly cut back to no row) hold rows
// 1..N in order, whole lines, with one block per `ok` row in the same order.
// Returns N.
inline std::size_t expect_outputs_agree(std::string_view before, std::string_view report,
                                        const std::string& results) {
    EXPECT_TRUE(report.starts_with(before)) << "the report lost what it held before";
    const std::vector<std::string> blocks = run_block_chemicals(report.substr(before.size()));
    EXPECT_TRUE(results.empty() || results.ends_with('\n')) << "the results end in a torn line";
    const auto records = csv_records(results);
    std::vector<std::string> accepted;
    std::size_t status_column = 0;
    for (std::size_t row = 0; row < records.size(); ++row) {
        if (row == 0) {
            while (status_column < records[0].size() && records[0][status_column] != "status")
                ++status_column;
            EXPECT_LT(status_column, records[0].size()) << "no status column";
            continue;
        }
        EXPECT_EQ(records[row][0], std::to_string(row));
        if (status_column < records[row].size() && records[row][status_column] == "ok") {
            accepted.push_back(records[row][1]);
        }
    }
    EXPECT_EQ(blocks, accepted) << "the report and the results disagree";
    return records.empty() ? 0 : records.size() - 1;
}

}  // namespace tolvane::batch_testing
