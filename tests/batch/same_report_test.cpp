// The report of a batch run holds exactly the bytes that pressing "run" in
// the dialog record gives for the same texts, one press after another.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "app/control_ids.h"
#include "app/run_command.h"
#include "batch/batch_run.h"
#include "batch/table_columns.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "tests/batch/batch_test_support.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"
#include "app/dialog_record.h"
#include "model/screening.h"
#include "report/text_record_file.h"

namespace tolvane {
namespace {

using tolvane::test_support::file_contents;
using tolvane::test_support::TempDir;
using tolvane::test_support::write_file;

LocalTime fixed_time() { return {2024, 3, 4, 9, 7, 5}; }

struct Row {
    std::string chemical;  // UTF-8, as in the table
    std::string rate, applications, koc, half_life;
};

std::string csv_quoted(std::string_view cell) {
    std::string out = "\"";
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string table_of(const std::vector<Row>& rows) {
    std::string csv = "Half_Life,KOC,chemical,note,applications,rate\r\n";
    for (const Row& r : rows) {
        csv += csv_quoted(r.half_life) + "," + csv_quoted(r.koc) + "," + csv_quoted(r.chemical) + ",x," +
               csv_quoted(r.applications) + "," + csv_quoted(r.rate) + "\r\n";
    }
    return csv;
}

// The same texts typed into the dialog and "run" pressed for each, with the
// inputs fresh at every press as the batch takes every row.
std::string dialog_report(const std::vector<Row>& rows, const TempDir& dir,
                          std::vector<std::string>& results_shown) {
    const std::string report = dir / "dialog.txt";
    DialogRecord record;
    record.template_id = IDD_MAIN;
    for (int id :
         {IDC_OUTPUT_FILE, IDC_CHEMICAL, IDC_RATE, IDC_APPLICATIONS, IDC_KOC, IDC_HALF_LIFE, IDC_RESULT}) {
        record.controls.push_back({id, ControlKind::edit, "", nullptr});
    }
    find_control(record, IDC_OUTPUT_FILE)->text = report;
    RunCommandState state;
    for (const Row& r : rows) {
        find_control(record, IDC_CHEMICAL)->text = utf8_to_cp1252(r.chemical);
        find_control(record, IDC_RATE)->text = r.rate;
        find_control(record, IDC_APPLICATIONS)->text = r.applications;
        find_control(record, IDC_KOC)->text = r.koc;
        find_control(record, IDC_HALF_LIFE)->text = r.half_life;
        state.inputs = ScreeningInputs{};
        EXPECT_FALSE(run_command(state, record));
        results_shown.push_back(find_control(record, IDC_RESULT)->text);
    }
    EXPECT_FALSE(state.files.close_all());
    return file_contents(report);
}

TEST(BatchReport, SameBytesAsTheDialogPressedRowByRow) {
    const std::string long_name(200, 'n');
    const std::vector<Row> rows = {
        {"compound A", "1.5", "2", "250", "45.5"},    // the worked example
        {"", "1", "1", "", "20"},                     // rejected: no Koc
        {"compound B", "0.5", "4", "12000", "1800"},  // beyond the regression
        {"at the limit", "1", "2", "9995", "30"},
        {"just above", "1", "2", "9996", "30"},
        {"zero half-life", "1", "1", "100", "0"},   // rejected
        {"logical word", "t", "1", "100", "20"},    // rejected
        {"no model answer", "1", "1", "-5", "20"},  // rejected
        {"Métolachlore « S » – 5 €", "2.5", "1.5", "200", "26"},
        {"漢字 compound Ω 🙂", "1", "1", "100", "20"},  // outside Windows-1252
        {"  leading blanks", "-1", "1", "100", "20"},
        {"", "2", "3", "100", "20"},  // no name at all
        {std::string(70, 'a'), "1", "1", "100", "20"},
        {std::string(71, 'b'), "1", "1", "100", "20"},
        {long_name, "1", "1", "100", "20"},
        {std::string(300, 'c') + "é", "1", "1", "100", "20"},  // cut to 256, as the field is
        {std::string(300, 'd'), "1", "1", "100", "20"},
        {std::string(250, 'e') + "       x", "1", "1", "100", "20"},  // blanks left where it is cut
        {"trailing blanks   ", "1", "1", "100", "20"},
        {"   ", "1", "1", "100", "20"},
        {"tab\tinside", "1", "1", "100", "20"},
        {"free form", "1.5D-2", "2*7.5", " 45.5 ", "12,5"},
        {"null rate", ",", "1", "100", "20"},
    };
    TempDir dir;
    ::setenv("FORT24", (dir / "fort.24").c_str(), 1);
    set_local_time_source(fixed_time);

    std::vector<std::string> shown;
    const std::string expected = dialog_report(rows, dir, shown);

    write_file(dir / "table.csv", table_of(rows));
    BatchOptions options;
    options.input = dir / "table.csv";
    options.report = dir / "batch.txt";
    options.results = dir / "results.csv";
    options.quiet = true;
    options.dialog_reading = true;  // free-form cells, as typed into the dialog
    EXPECT_EQ(run_batch(options), exit_some_rejected);
    set_local_time_source(nullptr);
    ::unsetenv("FORT24");

    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(file_contents(dir / "batch.txt"), expected);

    // The results show what the result field showed, row by row.
    const auto records = batch_testing::csv_records(file_contents(dir / "results.csv"));
    ASSERT_EQ(records.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& line = records[i + 1];
        EXPECT_EQ(line[0], std::to_string(i + 1));
        EXPECT_EQ(line[1], rows[i].chemical);
        if (shown[i] == "bad input") {
            EXPECT_NE(line[11], "ok") << i;
        } else {
            EXPECT_EQ(line[10], shown[i]) << i;
            EXPECT_EQ(line[11], "ok") << i;
        }
    }
}

}  // namespace
}  // namespace tolvane
