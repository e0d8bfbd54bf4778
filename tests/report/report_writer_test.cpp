/*
 * Checks the report file as a reader would find it: the fixture makes whole presses into a
 * temporary file, then the tests compare its bytes or its split records. A fake clock stands in
 * for the local time, so the time lines are predictable. Since a press opens the file for
 * appending, a test that wants a fresh report removes the file first.
 */
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/clock.h"
#include "tests/report/worked_report.h"
#include "tests/platform/test_files.h"
#include "tests/report/expect_done.h"

namespace tolvane {
namespace {

using test_support::expect_done;
using test_support::file_contents;
using test_support::TempDir;

// Counts the calls of the fake clock, both to choose the time it returns and to let a test check
// how often the time was read.
int clock_reads = 0;
// The first read gives the first press time and later reads give the second, so a block that read
// the clock twice would upset the times of the worked report.
LocalTime two_presses_on_4_march() {
    const LocalTime times[] = {test_support::worked_first_press_time, test_support::worked_second_press_time};
    return times[clock_reads++ == 0 ? 0 : 1];
}

// Splits a file into its records, requiring CR LF after every one of them.
std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "unterminated record";
        // The failed expectation does not stop the function. Without this break, npos + 2 would
        // wrap round to 1 and the search would start over near the beginning of the file.
        if (end == std::string::npos) break;
        records.push_back(bytes.substr(start, end - start));
        // A line feed without its carriage return would otherwise stay hidden inside a record.
        EXPECT_EQ(records.back().find('\n'), std::string::npos);
        start = end + 2;
    }
    return records;
}

class ReportWriter : public ::testing::Test {
protected:
    void SetUp() override {
        clock_reads = 0;
        set_local_time_source(two_presses_on_4_march);
    }
    void TearDown() override { set_local_time_source(nullptr); }

    // One accepted press: open, optional banner, run block, close.
    void press(const ScreeningInputs& inputs, std::string_view chemical, bool banner = false) {
        press_with(inputs, compute_screening(inputs), chemical, banner);
    }
    // Takes the result apart from the inputs, so a test can print values that the model did not
    // compute.
    void press_with(const ScreeningInputs& inputs, const ScreeningResult& result, std::string_view chemical,
                    bool banner = false) {
        TextRecordFile report;
        expect_done(report.open_append(report_unit, field_text_from(path)));
        if (banner) expect_done(write_banner(report));
        expect_done(write_run_block(report, local_time_now(), field_text_from(chemical), inputs, result));
        expect_done(report.close());
    }
    std::vector<std::string> records() const { return records_of(file_contents(path)); }

    TempDir dir;
    std::string path = dir / "report.txt";
};

TEST_F(ReportWriter, WorkedExampleByteForByte) {
    press({1.5f, 2.0f, 250.0f, 45.5f}, "compound A", true);
    press({0.5f, 4.0f, 12000.0f, 1800.0f}, "compound B");
    EXPECT_EQ(clock_reads, 2);  // once per block
    EXPECT_EQ(file_contents(path), test_support::worked_report);
}

// A name of the given length, in letters that show where a continuation starts.
std::string name_of_length(std::size_t length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name += static_cast<char>('a' + i % 26);
    return name;
}

// The first record holds a blank, "chemical:" and up to 70 characters of name, 80 in all. A longer
// name does not fill that record but starts on the next: 71 characters give records of 10 and 72.
// With 200 the name is cut into 79, 79 and 42, hence 80, 80 and 43.
TEST_F(ReportWriter, LongChemicalNamesContinueOnRecordsOfABlankAnd79Characters) {
    struct Case {
        std::string name;
        std::vector<std::size_t> record_lengths;  // of the chemical records
    };
    const Case cases[] = {
        {"", {10}},
        {name_of_length(70), {80}},
        {name_of_length(71), {10, 72}},
        {name_of_length(79), {10, 80}},
        {name_of_length(80), {10, 80, 2}},
        {name_of_length(200), {10, 80, 80, 43}},
        {"   leading blanks stay", {32}},
        {"caf\xE9 \x80", {16}},  // Windows-1252 bytes go out unchanged
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        // Puts the clock back to the first press time; from the second case on, the time line
        // checked below would otherwise be that of the second press.
        clock_reads = 0;
        press({1.5f, 2.0f, 250.0f, 45.5f}, c.name);
        const std::vector<std::string> lines = records();
        // A block has 12 records with one chemical record, and each continuation adds one.
        ASSERT_EQ(lines.size(), 12 + c.record_lengths.size() - 1) << c.name;
        std::string rejoined;
        for (std::size_t i = 0; i < c.record_lengths.size(); ++i) {
            const std::string& line = lines[1 + i];
            EXPECT_EQ(line.size(), c.record_lengths[i]) << c.name << " record " << i;
            EXPECT_EQ(line[0], ' ');
            rejoined += line.substr(1);
        }
        EXPECT_EQ(rejoined, "chemical:" + c.name);
        EXPECT_EQ(lines[1 + c.record_lengths.size()], " time is  3/ 4/2024   9: 7: 5");
    }
}

// The name holds a text that looks like a time line. With its CR LF turned into two blanks it
// stays within the chemical record, and the real time line follows as the third record.
TEST_F(ReportWriter, LineBreaksInTheChemicalNameAreWrittenAsBlanks) {
    press({1.5f, 2.0f, 250.0f, 45.5f}, "line one\r\n time is  1/ 1/1999\rthree\nfour");
    const std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " chemical:line one   time is  1/ 1/1999 three four");
    EXPECT_EQ(lines[2], " time is  3/ 4/2024   9: 7: 5");
}

// The limit itself belongs to the valid range. Floats near 9995 are 1/1024 apart, so the next one
// is about 9995.001, and it alone brings the asterisk and the five notes, making 17 records.
TEST_F(ReportWriter, KocOf9995IsInsideTheRegressionAndTheNextFloatIsNot) {
    press({1.5f, 2.0f, 9995.0f, 45.5f}, "inside");
    std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9].size(), 47u);
    EXPECT_EQ(lines[9].back(), ' ');
    EXPECT_EQ(lines[10], " " + std::string(72, '*'));

    std::filesystem::remove(path);
    press({1.5f, 2.0f, std::nextafter(9995.0f, 1e9f), 45.5f}, "beyond");
    lines = records();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[9], " groundwater screening cond (ppb) =   1.80E-02*");
    EXPECT_EQ(lines[10], " *Estimated concentrations of chemicals with Koc values greater than 9995 ml/g");
    EXPECT_EQ(lines[14], " by TOLVANE.");
    EXPECT_EQ(lines[15], " " + std::string(72, '*'));
    EXPECT_EQ(lines[16], " ");
}

// "-1.51E-01" takes nine of the ten columns, so one blank is left between the label and the sign.
TEST_F(ReportWriter, ANegativeConcentrationKeepsItsSignInsideTheField) {
    ScreeningResult result;
    result.total_use = -3.0f;
    result.concentration = -0.1508794f;
    press_with({-1.5f, 2.0f, 250.0f, 45.5f}, result, "negative");
    const std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[7], "     -1.500           2.0          -3.000      2.50E+02       45.5");
    EXPECT_EQ(lines[9], " groundwater screening cond (ppb) =  -1.51E-01 ");
}

TEST_F(ReportWriter, ValuesTooWideForTheirFieldsBecomeAsterisks) {
    const ScreeningInputs inputs{1000000.0f, 100.0f, 250.0f, 99999999.0f};
    press(inputs, "wide");
    const std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[7], " **********          ****      **********      2.50E+02 **********");
    EXPECT_EQ(lines[7].size(), 66u);
}

// Seven texts and a blank record. The first text has 26 leading blanks of its own and the record
// adds one, which makes 27.
TEST_F(ReportWriter, BannerAloneIsEightRecords) {
    TextRecordFile report;
    expect_done(report.open_append(report_unit, field_text_from(path)));
    expect_done(write_banner(report));
    expect_done(report.close());
    const std::vector<std::string> lines = records();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string(27, ' ') + "TOLVANE");
    EXPECT_EQ(lines[6], std::string(16, ' ') + "FOR AQUATIC PESTICIDE EXPOSURE");
    EXPECT_EQ(lines[7], " ");
}

}  // namespace
}  // namespace tolvane
