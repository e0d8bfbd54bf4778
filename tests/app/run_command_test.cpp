#include "app/run_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <chrono>
#include <initializer_list>
#include <ostream>

#include "app/control_ids.h"
#include "platform/clock.h"
#include "tests/platform/test_environment.h"
#include "tests/platform/test_files.h"
#include "tests/report/worked_report.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

using test_support::file_contents;

LocalTime fixed_time() { return test_support::worked_first_press_time; }

std::string trace_line(int half_life_rejected, int errors) {
    return std::string(11, ' ') + std::to_string(half_life_rejected) + std::string(11, ' ') +
           std::to_string(errors) + "\r\n";
}

// A press of "run" with the controls the run command reads and writes, in a
// fresh working directory of its own, with the clock fixed.
class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::remove_variable("FORT24");
        set_local_time_source(fixed_time);
        record_.template_id = IDD_MAIN;
        for (int id : {IDC_OUTPUT_FILE, IDC_CHEMICAL, IDC_RATE, IDC_APPLICATIONS, IDC_KOC, IDC_HALF_LIFE,
                       IDC_RESULT}) {
            record_.controls.push_back({id, ControlKind::edit, "", nullptr});
        }
        record_.controls.push_back({IDC_RUN, ControlKind::push_button, "run", on_run_for_test});
        current_state_ = &state_;
    }

    void TearDown() override {
        EXPECT_FALSE(state_.files.close_all());
        set_local_time_source(nullptr);
    }

    // A refused file fails the test here; the tests of refusals drive the
    // program's own way out in child processes.
    static void on_run_for_test(DialogRecord& record, int, CallbackKind kind) {
        if (kind != CallbackKind::clicked) return;
        if (const FileOutcome refused = run_command(*current_state_, record)) {
            ADD_FAILURE() << file_error_message(*refused);
        }
    }

    void type(int id, std::string text) { find_control(record_, id)->text = std::move(text); }
    std::string shown(int id) { return find_control(record_, id)->text; }

    void type_inputs(std::string rate, std::string applications, std::string koc, std::string half_life) {
        type(IDC_RATE, std::move(rate));
        type(IDC_APPLICATIONS, std::move(applications));
        type(IDC_KOC, std::move(koc));
        type(IDC_HALF_LIFE, std::move(half_life));
    }

    void press() { dialog_command(record_, IDC_RUN, CallbackKind::clicked); }

    static inline RunCommandState* current_state_ = nullptr;
    RunCommandState state_;
    DialogRecord record_;
    // A fresh working directory of its own, left before it is removed.
    test_support::TempDir dir_;
    test_support::InDirectory inside_{dir_.path()};
};

TEST_F(RunCommandTest, FirstPressWithEmptyFieldsCountsFiveErrorsAndWritesNoReport) {
    type(IDC_OUTPUT_FILE, "tolvane_output.txt");
    press();
    EXPECT_EQ(shown(IDC_RATE), "number reqd");
    EXPECT_EQ(shown(IDC_APPLICATIONS), "number reqd");
    EXPECT_EQ(shown(IDC_KOC), "number reqd");
    EXPECT_EQ(shown(IDC_HALF_LIFE), "must be > 0");
    EXPECT_EQ(shown(IDC_RESULT), "bad input");
    EXPECT_EQ(file_contents("fort.24"), trace_line(1, 5));
    EXPECT_FALSE(fs::exists("tolvane_output.txt"));
}

TEST_F(RunCommandTest, WorkedExampleReportByteForByte) {
    type(IDC_OUTPUT_FILE, "tolvane_output.txt");
    type(IDC_CHEMICAL, "compound A");
    type_inputs("1.5", "2", "250", "45.5");
    press();
    EXPECT_EQ(shown(IDC_RESULT), "6.29E-01");
    set_local_time_source([] { return test_support::worked_second_press_time; });
    type(IDC_CHEMICAL, "compound B");
    type_inputs("0.5", "4", "12000", "1800");
    press();
    EXPECT_EQ(shown(IDC_RESULT), "1.20E-02");

    EXPECT_EQ(file_contents("tolvane_output.txt"), test_support::worked_report);
    EXPECT_EQ(file_contents("fort.24"), trace_line(0, 0) + trace_line(0, 0));
}

TEST_F(RunCommandTest, RejectionsAndTheTraceRecord) {
    struct Case {
        const char* half_life;
        const char* shown_half_life;  // nullptr: the typed text stays
        int trace_rejected;
        int trace_errors;
    };
    const Case cases[] = {
        {"0", "must be > 0", 0, 1},       {"-3", "must be > 0", 0, 1},
        {"-1e39", "must be > 0", 1, 2},    // stored as minus infinity, rejected: counts twice
        {"1e39", "number reqd", 1, 1},     // stored as plus infinity, rejected once
        {"5apples", "number reqd", 1, 1},  // untouched: still plus infinity
        {"t", "must be > 0", 1, 2},        // rejected, and the -1.0 it stored is not > 0
    };
    std::string expected_trace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half_life);
        type_inputs("1", "1", "100", c.half_life);
        type(IDC_RESULT, "earlier");
        press();
        EXPECT_EQ(shown(IDC_HALF_LIFE), c.shown_half_life);
        EXPECT_EQ(shown(IDC_RATE), "1");
        EXPECT_EQ(shown(IDC_RESULT), "bad input");
        expected_trace += trace_line(c.trace_rejected, c.trace_errors);
    }
    EXPECT_EQ(file_contents("fort.24"), expected_trace);
    EXPECT_FALSE(fs::exists("ebrin_filename.txt"));
}

TEST_F(RunCommandTest, ValuesCarryOverWhereTheReaderLeavesThemUntouched) {
    type(IDC_OUTPUT_FILE, "carry.txt");
    type_inputs("1", "1", "100", "45.5");
    press();
    const std::string first_result = shown(IDC_RESULT);
    ASSERT_NE(first_result, "bad input");
    // An empty half-life keeps 45.5: rejected once, no "must be > 0".
    type_inputs("1", "1", "100", "");
    press();
    EXPECT_EQ(shown(IDC_HALF_LIFE), "number reqd");
    // A comma or a slash is accepted without storing: the earlier 45.5 is used.
    type_inputs(",", "/", "100", "  , 7");
    press();
    EXPECT_EQ(shown(IDC_RESULT), first_result);
    EXPECT_EQ(file_contents("fort.24"), trace_line(0, 0) + trace_line(1, 1) + trace_line(0, 0));
}

TEST_F(RunCommandTest, LogicalWordsAreRejectedOnlyInTheFirstColumn) {
    type(IDC_OUTPUT_FILE, "words.txt");
    type_inputs("true", "1", "100", "20");
    press();
    EXPECT_EQ(shown(IDC_RATE), "number reqd");
    EXPECT_EQ(shown(IDC_RESULT), "bad input");
    // Behind a blank the reader takes the word as -1.0 and the run goes on.
    type_inputs("1", " true", "100", "20");
    press();
    EXPECT_EQ(shown(IDC_APPLICATIONS), " true");
    EXPECT_EQ(shown(IDC_RESULT), "-1.51E-01");
    const std::string data_line = " " + std::string("     1.000") + std::string(10, ' ') + "-1.0" +
                                  std::string(6, ' ') + "    -1.000" + std::string(4, ' ') + "  1.00E+02" +
                                  " " + "      20.0" + "\r\n";
    EXPECT_NE(file_contents("words.txt").find(data_line), std::string::npos);
}

TEST_F(RunCommandTest, KocWithoutAModelAnswerIsRefusedBeforeTheModelRuns) {
    type(IDC_OUTPUT_FILE, "koc.txt");
    for (const char* koc : {"-5", "-10", "-4e38"}) {
        SCOPED_TRACE(koc);
        type_inputs("1", "1", koc, "20");
        press();
        EXPECT_EQ(shown(IDC_KOC), std::string(koc) == "-4e38" ? "number reqd" : "must be > -5");
        EXPECT_EQ(shown(IDC_RESULT), "bad input");
    }
    // A Koc carried over from a rejected read is caught too.
    type_inputs("1", "1", ",", "20");
    press();
    EXPECT_EQ(shown(IDC_KOC), "must be > -5");
    EXPECT_FALSE(fs::exists("koc.txt"));
    type_inputs("1", "1", "-4.5", "3");
    press();
    EXPECT_EQ(shown(IDC_KOC), "-4.5");
    EXPECT_TRUE(fs::exists("koc.txt"));
}

TEST_F(RunCommandTest, BlankOutputNameUsesTheDefaultReportName) {
    type(IDC_OUTPUT_FILE, "   ");
    type_inputs("1", "1", "100", "20");
    press();
    EXPECT_EQ(shown(IDC_OUTPUT_FILE), "ebrin_filename.txt");
    EXPECT_EQ(shown(IDC_RESULT), "1.51E-01");
    const std::string report = file_contents("ebrin_filename.txt");
    EXPECT_EQ(report.find("TOLVANE\r\n"), 27u);
}

TEST_F(RunCommandTest, BannerWhenTheNameDiffersFromTheLastBanner) {
    auto banners_in = [](const char* file) {
        const std::string text = file_contents(file);
        int count = 0;
        for (std::size_t at = text.find("VERSION 2.3"); at != std::string::npos;
             at = text.find("VERSION 2.3", at + 1)) {
            ++count;
        }
        return count;
    };
    // Where the file system ignores letter case (Windows), OUT.txt is the
    // file out.txt, which holds three banners by then.
    std::ofstream("case_probe.txt").put('x');
    const bool case_blind = fs::exists("CASE_PROBE.TXT");
    type_inputs("1", "1", "100", "20");
    const struct {
        const char* name;
        const char* file;
        int banners;
    } presses[] = {
        {"out.txt", "out.txt", 1},    {"out.txt", "out.txt", 1},  // same name: run block only
        {"out.txt   ", "out.txt", 1},                             // trailing blanks are no part of the name
        {" out.txt", "out.txt", 2},                               // a leading blank is a new name, same file
        {"out.txt", "out.txt", 3},    {"OUT.txt", "OUT.txt", case_blind ? 4 : 1},  // letter case counts
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        type(IDC_OUTPUT_FILE, p.name);
        press();
        EXPECT_EQ(banners_in(p.file), p.banners);
    }
}

// A report name longer than the 256 characters of the field is refused (43)
// as typed, not cut to the name of another file; nothing is written.
TEST_F(RunCommandTest, AReportNameLongerThanTheFieldIsRefusedNotCut) {
    type(IDC_CHEMICAL, "compound A");
    type_inputs("1.5", "2", "250", "45.5");
    const std::string tail = "/report-for-client-X.txt";
    for (const std::size_t length : {std::size_t{257}, std::size_t{264}}) {
        const std::string folder(length - tail.size(), 'L');
        std::error_code no_folder_here;  // too long a path for some systems: the cut name then fails anyway
        fs::create_directory(folder, no_folder_here);
        type(IDC_OUTPUT_FILE, "  " + folder + tail + "  ");
        const FileOutcome refused = run_command(state_, record_);
        ASSERT_TRUE(refused) << length;
        EXPECT_EQ(refused->error_number, 43);
        EXPECT_EQ(refused->unit, 10);
        EXPECT_EQ(refused->path, folder + tail);
        std::error_code unreachable;  // a name too long to look at cannot have been written either
        EXPECT_FALSE(fs::exists((folder + tail).substr(0, FieldText::size), unreachable)) << length;
    }
}

}  // namespace
}  // namespace tolvane
