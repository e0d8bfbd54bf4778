// How numeric cells are read: a cell that is one plain decimal number gives
// exactly the dialog reader's value, any other cell refuses its row with the
// reason, and --dialog-reading and --decimal-comma read as they say. Each case
// runs the real program on a table on standard input.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/number_cell.h"
#include "base/shortest_float.h"
#include "input/field_text.h"
#include "input/plain_decimal.h"
#include "input/read_free_form_real.h"
#include "tests/batch/batch_test_support.h"

namespace tolvane {
namespace {

constexpr std::string_view header = "chemical,rate,applications,koc,half_life\n";
constexpr std::size_t rate_column = 2;
constexpr std::size_t status_column = 11;

// The results lines (without the header) of one table with `rate_cells` as
// the rate of its rows, each row otherwise 1 application, Koc 100, 20 days.
std::vector<std::vector<std::string>> screen_rates(const std::vector<std::string>& rate_cells,
                                                   const std::vector<std::string>& options = {}) {
    std::string table(header);
    for (const std::string& cell : rate_cells) table += "x," + cell + ",1,100,20\n";
    std::vector<std::string> args = options;
    args.push_back("--quiet");
    args.push_back("-");
    const batch_testing::ProgramRun run = batch_testing::run_program(args, table);
    auto records = batch_testing::csv_records(run.out);
    EXPECT_EQ(records.size(), rate_cells.size() + 1) << run.err;
    if (!records.empty()) records.erase(records.begin());
    return records;
}

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(BatchCells, PlainNumbersGiveTheDialogReadersBits) {
    const std::vector<std::string> cells = {
        "2.5", " -12.75 ", "0.1", "16777217", "1e3", "1.5D-2", "1.5d-2", ".5", "7.", "-0", "0e999999999",
        "3.4028235e38", "1e-40", "1e-45", "1e-50", "+4.25E+1", "0.3", "123456789", "0.000123456",
        "1.17549435E-38", "5e-324",
        // Around the bounds of the reading in one pass: nine significant
        // digits and ten, four exponent digits and five, magnitudes near
        // 1e-37 and 1e38, zeros that count and zeros that do not.
        "1234567890", "1.00000000", "1.000000000", "0000000000000000000000012.5", "1e0001", "1e00001",
        "9.99999999e37", "1e38", "1e-37", "1e-38", "-0.0e-0", "+.5e+2", "0.000000000000000000001"};
    const auto records = screen_rates(cells);
    ASSERT_EQ(records.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        float dialog = 0.0f;
        ASSERT_EQ(read_free_form_real(field_text_from(cells[i]), dialog), ReadStatus::ok) << cells[i];
        EXPECT_EQ(records[i][status_column], "ok") << cells[i];
        // The results hold the shortest decimal of the value: reading it back
        // gives the very bits the dialog's reader gave.
        const float written = std::strtof(records[i][rate_column].c_str(), nullptr);
        EXPECT_EQ(bits_of(written), bits_of(dialog)) << cells[i] << " written as " << records[i][rate_column];
    }
}

// Most cells are read in one pass, without a text for the reader: that
// reading gives the reader's very bits for every cell it takes, and leaves
// every other cell to the reader (or to the refusal with its reason).
TEST(BatchCells, OnePassReadingGivesTheReadersBitsOrLeavesTheCellAlone) {
    struct Case {
        std::string_view cell;
        DecimalMark mark;
        bool taken;
    };
    constexpr DecimalMark point = DecimalMark::point;
    constexpr DecimalMark comma = DecimalMark::comma;
    const Case cases[] = {
        {"2.5", point, true},           {" -12.75  ", point, true},   {"1.5D-2", point, true},
        {"+.5e+2", point, true},        {"7.", point, true},          {"-0", point, true},
        {"123456789", point, true},     {"1234567890", point, false}, {"0.000123456789", point, true},
        {"1.000000000", point, false},  {"1e0001", point, true},      {"1e00001", point, false},
        {"9.99999999e37", point, true}, {"1e37", point, true},        {"1e38", point, false},
        {"1e-37", point, true},         {"1e-38", point, false},      {"0e999999999", point, false},
        {"0,5", comma, true},           {"-1,25e3", comma, true},     {"1.5", comma, false},
        {"0,5", point, false},          {"1.5e", point, false},       {"1.5+3", point, false},
        {"1.5q3", point, false},        {".", point, false},          {"", point, false},
        {"1 2", point, false},          {"\t1", point, false},        {"1e+", point, false},
        {"12,000", point, false},       {"1e3", comma, true},         {"5 ", comma, true},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        DecimalFloat shortest{0, 0};
        const bool taken = read_plain_number(c.cell, c.mark, value, shortest);
        EXPECT_EQ(taken, c.taken) << '"' << c.cell << '"';
        if (!taken) continue;
        const NumberCell number = read_number_cell(c.cell, c.mark);
        ASSERT_TRUE(number.number.has_value()) << c.cell;
        float dialog = 0.0f;
        ASSERT_EQ(read_free_form_real(field_text_from(number.number->reader_text()), dialog), ReadStatus::ok)
            << c.cell;
        EXPECT_EQ(bits_of(value), bits_of(dialog)) << c.cell;
        if (shortest.significand != 0) {
            char own[shortest_float_buffer_size];
            char computed[shortest_float_buffer_size];
            EXPECT_EQ(std::string_view(own, write_decimal(own, std::signbit(value), shortest)),
                      std::string_view(computed, write_shortest(computed, dialog)))
                << c.cell;
        }
    }
}

// The shortest decimal of a cell's value is taken from the cell's digits when
// they are at most six significant ones. Checked here for every such mantissa
// (trailing zeros and all) and every exponent the one-pass reading takes: the
// shortest decimal of the value its arithmetic gives is the mantissa's own.
TEST(BatchCells, AtMostSixDigitsAreTheShortestDecimalOfTheirValue) {
    std::uint64_t checked = 0;
    std::uint64_t wrong = 0;
    std::uint32_t mantissa_end = 1;
    for (int i = 0; i < shortest_from_cell_digits_max; ++i) mantissa_end *= 10;
    for (std::uint32_t mantissa = 1; mantissa < mantissa_end; ++mantissa) {
        int digits = 0;
        for (std::uint32_t rest = mantissa; rest != 0; rest /= 10) ++digits;
        DecimalFloat own{mantissa, 0};
        while (own.significand % 10 == 0) {
            own.significand /= 10;
            ++own.exponent;
        }
        for (int g = -60; g <= 60; ++g) {
            float value = 0.0f;
            if (!plain_decimal_value(mantissa, digits, g, false, value)) continue;
            ++checked;
            const DecimalFloat shortest = shortest_decimal(value);
            if (shortest.significand != own.significand || shortest.exponent != own.exponent + g) {
                if (++wrong <= 10) ADD_FAILURE() << mantissa << "e" << g << " reads as " << value;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(checked, 75u * (mantissa_end - 1));  // 75 exponents for each mantissa
}

// The results show those digits as the shortest decimal of the value shows
// them, whatever the cell's zeros and exponent.
TEST(BatchCells, ResultsShowACellsDigitsAsTheShortestDecimal) {
    const std::vector<std::string> cells = {"0.1",   "2.50",    "-1.5e3", "00012.5", "1.5D-2",
                                            "1e-30", "123.456", "100000", "1.5e12",  "1234567"};
    const std::vector<std::string> shown = {"0.1",   "2.5",     "-1500", "12.5",    "0.015",
                                            "1e-30", "123.456", "1e+05", "1.5e+12", "1234567"};
    const auto records = screen_rates(cells);
    ASSERT_EQ(records.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(records[i][rate_column], shown[i]) << cells[i];
}

TEST(BatchCells, AnythingElseRefusesItsRowAndSaysWhy) {
    struct Refused {
        std::string cell;  // as written in the CSV
        std::string status;
    };
    const std::vector<Refused> cases = {
        {"\"0,5\"", "rate: \"0,5\" is not a number (decimal comma? see --decimal-comma)"},
        {"\"1,5\"", "rate: \"1,5\" is not a number (decimal comma? see --decimal-comma)"},
        {"\"12,000\"",
         "rate: \"12,000\" is not a number (a thousands separator, or a decimal comma? see --decimal-comma)"},
        {"\"1,234,567\"",
         "rate: \"1,234,567\" is not a number (thousands separators? write the number without them)"},
        {"1 000", "rate: \"1 000\" is not a number (thousands separators? write the number without them)"},
        {"12 000", "rate: \"12 000\" is not a number (thousands separators? write the number without them)"},
        {"100-200", "rate: \"100-200\" is not a number (a range? give one value)"},
        {"1.5-2", "rate: \"1.5-2\" is not a number (a range? give one value)"},
        {"2-5", "rate: \"2-5\" is not a number (a range? give one value)"},
        {"2*7.5", "rate: \"2*7.5\" is not a number (a repeat count? give the value alone)"},
        {"171 mL/g",
         "rate: \"171 mL/g\" is not a number (a unit? give the number alone, in the column's unit)"},
        {"T", "rate: \"T\" is not a number"},
        {"\",\"", "rate: \",\" is not a number"},
        {"/", "rate: \"/\" is not a number"},
        {"\"(1,2)\"", "rate: \"(1,2)\" is not a number"},
        {"", "rate: \"\" is not a number (the cell is empty)"},
        {"   ", "rate: \"   \" is not a number (the cell is empty)"},
        {"1E", "rate: \"1E\" is not a number"},
        {"1+5", "rate: \"1+5\" is not a number"},
        {"2q2", "rate: \"2q2\" is not a number"},
        {"NaN", "rate: \"NaN\" is not a number"},
        {"5 apples",
         "rate: \"5 apples\" is not a number (a unit? give the number alone, in the column's unit)"},
        {"0x10", "rate: \"0x10\" is not a number"},
        {std::string(300, '1'), "rate: \"" + std::string(300, '1').substr(0, 40) +
                                    "...\" is longer than the 256 characters of a field"},
        {"1e39", "rate: number reqd"},  // a plain number too large: the dialog's own refusal
    };
    std::vector<std::string> cells;
    for (const Refused& c : cases) cells.push_back(c.cell);
    cells.push_back("1");  // the rows after a refused one go on
    const auto records = screen_rates(cells);
    ASSERT_EQ(records.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(records[i][rate_column], "") << cases[i].cell;
        EXPECT_EQ(records[i][status_column], cases[i].status) << cases[i].cell;
    }
    EXPECT_EQ(records.back()[status_column], "ok");
}

TEST(BatchCells, DialogReadingKeepsTheFreeFormReading) {
    // What the dialog makes of each: the number before the comma, the value
    // after the repeat count, the number before the blank, 100E-200 (too small
    // for 32 bits: zero).
    const auto records =
        screen_rates({"\"0,5\"", "2*7.5", "171 mL/g", "100-200", "\"12,000\""}, {"--dialog-reading"});
    const std::vector<std::string> values = {"0", "7.5", "171", "0", "12"};
    ASSERT_EQ(records.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(records[i][rate_column], values[i]) << i;
        EXPECT_EQ(records[i][status_column], "ok") << i;
    }
}

TEST(BatchCells, DecimalCommaReadsCommasAndRefusesPoints) {
    const auto records =
        screen_rates({"\"0,5\"", "\"1,5E-2\"", "\"-3,25\"", "7", "0.5", "\"1.000\"", "\"1.000.000\""},
                     {"--decimal-comma"});
    ASSERT_EQ(records.size(), 7u);
    const std::vector<std::string> values = {"0.5", "0.015", "-3.25", "7"};
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(records[i][rate_column], values[i]) << i;
    EXPECT_EQ(records[0][status_column], "ok");
    EXPECT_EQ(records[4][status_column],
              "rate: \"0.5\" is not a number (decimal point? the table is read with --decimal-comma)");
    EXPECT_EQ(
        records[5][status_column],
        "rate: \"1.000\" is not a number (a thousands separator, or a decimal point? the table is read with "
        "--decimal-comma)");
    EXPECT_EQ(records[6][status_column],
              "rate: \"1.000.000\" is not a number (thousands separators? write the number without them)");
}

TEST(BatchCells, EveryRefusedCellOfARowIsNamed) {
    const std::string table = std::string(header) + "x,\"0,5\",2 times,100,20 days\n";
    const batch_testing::ProgramRun run = batch_testing::run_program({"--quiet", "-"}, table);
    EXPECT_EQ(run.exit_status, 1);
    const auto records = batch_testing::csv_records(run.out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(
        records[1][status_column],
        "rate: \"0,5\" is not a number (decimal comma? see --decimal-comma); applications: \"2 times\" is "
        "not "
        "a number (a unit? give the number alone, in the column's unit); half_life: \"20 days\" is not a "
        "number (a unit? give the number alone, in the column's unit)");
}

}  // namespace
}  // namespace tolvane
