// The summary page of the real program, for a table of inputs: read back by
// an XML parser, it must be well-formed, hold no reference to anything
// outside itself, show every name as the text it is, rank the chemicals as
// the results table's concentrations do, and put every bar end and the
// threshold where the page's own decade ticks say the log scale puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/batch/summary_page_view.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::csv_records;
using batch_testing::PageView;
using batch_testing::run_program;
using batch_testing::view_page;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

constexpr std::string_view header = "chemical,rate,applications,koc,half_life\n";
constexpr std::size_t bars_drawn = 50;

// Results columns, with --threshold.
enum Result : std::size_t {
    row_no = 0,
    chemical = 1,
    koc = 4,
    half_life = 5,
    beyond_koc = 8,
    ppb = 9,
    ppb_text = 10,
    status = 11,
    above = 12
};

struct PageCase {
    const char* what;
    std::string input;  // a table, or the name of a file
    std::optional<std::string> threshold;
};

std::string many_rows(int count) {
    std::string csv(header);
    for (int i = 0; i < count; ++i) {
        // Rates over eight decades, each repeated (ties keep the input order),
        // with Koc values on both sides of the regression's limit.
        const int decade = i % 8 - 4;
        csv += "chemical " + std::to_string(i) + "," + std::to_string(1 + i % 7) + "e" +
               std::to_string(decade) + ",2," + std::to_string(50 + (i % 13) * 1000) + ",45.5\n";
    }
    return csv;
}

float number(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The results rows in the order the page must rank them, worked out here on
// its own: highest first, NaN last, equal values in the order of the input.
std::vector<std::vector<std::string>> expected_ranking(const std::vector<std::vector<std::string>>& results) {
    std::vector<std::vector<std::string>> screened;
    for (std::size_t i = 1; i < results.size(); ++i) {
        if (results[i][status] == "ok") screened.push_back(results[i]);
    }
    const auto not_nan_first = std::stable_partition(
        screened.begin(), screened.end(), [](const auto& r) { return !std::isnan(number(r[ppb])); });
    std::stable_sort(screened.begin(), not_nan_first,
                     [](const auto& a, const auto& b) { return number(a[ppb]) > number(b[ppb]); });
    return screened;
}

// x of a concentration by the page's own ticks: the first and the last
// decade and their x, log-linear between them.
double x_by_ticks(const PageView& page, double value) {
    const auto& ticks = page.of("tick");
    const double first_decade = std::stod(ticks.front()[0]), last_decade = std::stod(ticks.back()[0]);
    const double first_x = std::stod(ticks.front()[1]), last_x = std::stod(ticks.back()[1]);
    if (std::isinf(value) && value > 0) return last_x;
    if (!(value > 0)) return first_x;
    return first_x + (std::log10(value) - first_decade) / (last_decade - first_decade) * (last_x - first_x);
}

std::string count_of(const PageView& page, const std::string& what) {
    for (const auto& item : page.of("count")) {
        if (item[0] == what) return item[1];
    }
    return "(none)";
}

void check_page(const PageCase& c, const std::string& page_file, const std::string& results_text) {
    SCOPED_TRACE(c.what);
    const PageView page = view_page(page_file);
    ASSERT_TRUE(page.well_formed);
    EXPECT_TRUE(page.of("external").empty()) << page.of("external").front()[0];
    for (const auto& svg : page.of("svg")) EXPECT_EQ(svg, (std::vector<std::string>{svg[0], "True", "True"}));
    for (const auto& th : page.of("colheader")) EXPECT_EQ(th[0], "col");

    const auto results = csv_records(results_text);
    const auto ranking = expected_ranking(results);
    const std::size_t rejected = results.size() - 1 - ranking.size();
    EXPECT_EQ(count_of(page, "read"), std::to_string(results.size() - 1));
    EXPECT_EQ(count_of(page, "screened"), std::to_string(ranking.size()));
    EXPECT_EQ(count_of(page, "rejected"), std::to_string(rejected));
    const std::size_t above_count =
        std::count_if(ranking.begin(), ranking.end(), [](const auto& r) { return r[above] == "yes"; });
    if (c.threshold) {
        EXPECT_EQ(count_of(page, "above"), std::to_string(above_count));
        EXPECT_EQ(count_of(page, "below"), std::to_string(ranking.size() - above_count));
    }

    // The table: the whole ranking, every name the text it was in the input.
    const auto& ranked = page.of("ranked");
    ASSERT_EQ(ranked.size(), ranking.size());
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const auto& r = ranking[i];
        std::vector<std::string> want{std::to_string(i + 1), r[chemical],   r[ppb_text], r[koc],
                                      r[half_life],          r[beyond_koc], r[row_no]};
        if (c.threshold) want.push_back(r[above]);
        ASSERT_EQ(ranked[i], want) << "rank " << i + 1;
    }
    std::vector<std::vector<std::string>> want_rejected;
    for (std::size_t i = 1; i < results.size(); ++i) {
        if (results[i][status] != "ok")
            want_rejected.push_back({results[i][row_no], results[i][chemical], results[i][status]});
    }
    EXPECT_EQ(page.of("rejected"), want_rejected);

    // The chart: the top of the ranking, each bar ending where the log scale
    // of the ticks puts its concentration (coordinates carry two decimals).
    const auto& bars = page.of("bar");
    ASSERT_EQ(bars.size(), std::min(bars_drawn, ranking.size()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& r = ranking[i];
        EXPECT_EQ(bars[i][0], std::to_string(i + 1));
        EXPECT_EQ(bars[i][1], r[row_no]);
        EXPECT_EQ(bars[i][2].starts_with(r[above] == "yes" ? "above" : "below"), true) << bars[i][2];
        EXPECT_EQ(bars[i][2].ends_with("koc-limit"), r[beyond_koc] == "yes") << bars[i][2];
        EXPECT_EQ(std::stod(bars[i][3]), x_by_ticks(page, 0.0));
        EXPECT_NEAR(std::stod(bars[i][4]), x_by_ticks(page, number(r[ppb])), 0.011) << r[chemical];
        if (r[chemical].size() < 40) {
            EXPECT_EQ(bars[i][5], r[chemical]);
        }
    }
    if (c.threshold && !ranking.empty()) {
        ASSERT_EQ(page.of("threshold").size(), 1u);
        EXPECT_NEAR(std::stod(page.of("threshold")[0][0]), x_by_ticks(page, std::stod(*c.threshold)), 0.006);
        EXPECT_EQ(page.of("threshold")[0][1], "threshold " + *c.threshold + " ppb");
    }
    // Beyond the chart, every concentration is counted by decade.
    std::size_t counted = 0;
    for (const auto& decade : page.of("decade")) counted += std::stoul(decade[1]);
    EXPECT_EQ(counted, ranking.size() > bars_drawn ? ranking.size() : 0);
}

TEST(BatchSummaryPage, ShowsTheRankingOfEveryKindOfTable) {
    const std::string h(header);
    const PageCase cases[] = {
        {"the example", TOLVANE_SOURCE_DIR "/examples/chemicals.csv", "0.1"},
        {"one row", h + "compound A,1.5,2,250,45.5\n", "0.5"},
        {"one row, no threshold", h + "compound A,1.5,2,250,45.5\n", std::nullopt},
        {"no screened row", h + "x,t,1,100,20\ny,1,1,100\n", "1"},
        {"10,000 rows", many_rows(10000), "1"},
        {"markup and non-Latin names",
         h + "<script>alert(\"x\")</script>,1,1,100,20\n\"\"\"&'\",2,1,100,20\n"
             "a]]>b </text></svg>,3,1,100,20\n\"&amp; &#60; <!-- x -->\",4,1,100,20\n"
             "Ålborg 農薬 Ελληνικά Кириллица עברית,5,1,100,20\n\"two\nlines\",6,1,100,20\n"
             "<b>bold</b>,t,1,100,20\n",
         "0.5"},
        {"infinite, zero and negative concentrations",
         h + "infinite,3e38,3e38,100,20\nzero,0,1,100,20\nnegative,-1,1,100,20\nfinite,1,1,100,20\n"
             "also zero,0,2,100,20\n",
         "0.1"},
        {"every row above the threshold", many_rows(60), "1e-20"},
        {"no row above the threshold", many_rows(60), "1e+20"},
    };
    for (const PageCase& c : cases) {
        TempDir dir;
        std::string input = c.input;
        if (!c.input.starts_with(TOLVANE_SOURCE_DIR)) {
            input = dir / "table.csv";
            write_file(input, c.input);
        }
        std::vector<std::string> args{"--quiet", "--results", dir / "results.csv", "--summary",
                                      dir / "page.html"};
        if (c.threshold) args.insert(args.end(), {"--threshold", *c.threshold});
        args.push_back(input);
        const auto run = run_program(args);
        EXPECT_LE(run.exit_status, 1) << c.what << ": " << run.err;
        // The same ranking with a threshold, so the results say which rows are above it.
        std::string results = file_contents(dir / "results.csv");
        if (!c.threshold) {
            run_program({"--quiet", "--results", dir / "ranked.csv", "--threshold", "1", input});
            results = file_contents(dir / "ranked.csv");
        }
        check_page(c, dir / "page.html", results);
    }
}

}  // namespace
}  // namespace tolvane
