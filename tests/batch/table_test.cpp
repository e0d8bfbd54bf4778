// How tables are read: each case runs the real program on a table given on
// standard input and checks the results table, standard error and the exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <string_view>

#include "tests/batch/batch_test_support.h"

namespace tolvane {
namespace {

// Names the twelve columns before any carried ones and has no line end, because a case may add
// carried names after "status" before the line is closed.
constexpr std::string_view results_head =
    "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,"
    "beyond_regression,concentration,concentration_text,status";
// Ends with its own line end, so cases append rows to it directly. Cases about line ends,
// separators or the columns themselves write out their own header.
constexpr std::string_view header = "chemical,rate,applications,koc,half_life\n";
// What rate 1, 1 application, Koc 100 and half-life 20 give: a total use of 1,
// an index of 2.327262 and 0.1508794 ppb.
constexpr std::string_view base_values = "1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok";

// Cases fill this by position, so the order of the fields matters. Only the last has a default,
// which lets cases without carried columns leave it out.
struct TableCase {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    // In the cases below, 0 goes with rows that all succeed, 1 with at least one rejected row in
    // an otherwise written table, and 2 with an unusable header and no output.
    int exit_status;
    std::string results;            // without the results header line
    std::string error;              // standard error with --quiet
    // Starts with a comma when not empty, since it is joined straight onto the last fixed column
    // name.
    std::string carried_head = "";  // the carried columns' names in the results header
};

// The row number counts data rows from 1, and skipped blank lines take no number. The chemical
// cell must already be quoted as the output quotes it: ok_row(1, "x") gives
// "1,x,1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok" and a line end.
std::string ok_row(int row, std::string_view chemical_cell) {
    return std::to_string(row) + "," + std::string(chemical_cell) + "," + std::string(base_values) + "\n";
}

std::string text(std::string_view a) { return std::string(a); }

TEST(BatchTable, CasesOfTheCsvFormat) {
    const std::string h(header);
    // A marker that is compared with the expected results and never with the output. An empty
    // results string could not serve, because it would mean a header line with no rows.
    const std::string no_results = "\x01";  // the program wrote nothing at all
    // Rejected rows keep their place in the table, with the reason in the status cell and the
    // computed cells empty. A short row still shows the cells it has, while a row with too many
    // cells shows only its chemical. In the open-quote case the quoted cell swallows the following
    // line, so two input lines give one result row.
    const TableCase cases[] = {
        {"plain rows", {}, h + "x,1,1,100,20\ny,1,1,100,20\n", 0, ok_row(1, "x") + ok_row(2, "y"), ""},
        {"quoted cells", {}, h + "\"x\",\"1\",1,100,\"20\"\n", 0, ok_row(1, "x"), ""},
        {"doubled quotes", {}, h + "\"say \"\"hi\"\"\",1,1,100,20\n", 0, ok_row(1, "\"say \"\"hi\"\"\""), ""},
        {"comma and line breaks inside quotes",
         {},
         h + "\"a, b\nc\r\nd\",1,1,100,20\n",
         0,
         ok_row(1, "\"a, b\nc\r\nd\""),
         ""},
        {"byte-order mark", {}, "\xEF\xBB\xBF" + h + "x,1,1,100,20\n", 0, ok_row(1, "x"), ""},
        {"CR LF line ends",
         {},
         "chemical,rate,applications,koc,half_life\r\nx,1,1,100,20\r\ny,1,1,100,20\r\n",
         0,
         ok_row(1, "x") + ok_row(2, "y"),
         ""},
        {"no final line end", {}, h + "x,1,1,100,20", 0, ok_row(1, "x"), ""},
        {"blank lines are skipped", {}, h + "\n\r\nx,1,1,100,20\n\n\r\n", 0, ok_row(1, "x"), ""},
        {"too few cells: the missing ones are empty, and the rest goes on",
         {},
         h + "x,1,1,100\ny,1,1,100,20\n",
         1,
         "1,x,1,1,100,,,,,,,\"half_life: \"\"\"\" is not a number (the cell is empty)\"\n" + ok_row(2, "y"),
         ""},
        {"too many cells",
         {},
         h + "x,1,1,100,20,9\ny,1,1,100,20\n",
         1,
         "1,x,,,,,,,,,,6 cells where the header has 5\n" + ok_row(2, "y"),
         ""},
        {"text after a closing quote",
         {},
         h + "\"x\"y,1,1,100,20\ny,1,1,100,20\n",
         1,
         "1,xy,,,,,,,,,,text after the closing quote of a cell\n" + ok_row(2, "y"),
         ""},
        {"quote left open to the end",
         {},
         h + "x,1,1,100,\"20\ny,1\n",
         1,
         "1,x,,,,,,,,,,a quoted cell is not closed before the end of the input\n",
         ""},
        {"missing column: a usage error naming it",
         {},
         "chemical,rate,applications,koc\nx,1,1,100\n",
         2,
         no_results,
         "tolvane3-batch: standard input: no column named half_life (the header has: chemical, rate, "
         "applications, koc)\n"},
        {"a column twice",
         {},
         "chemical,rate,applications,koc,half_life,KOC\n",
         2,
         no_results,
         "tolvane3-batch: standard input: more than one column named koc\n"},
        {"no header at all", {}, "", 2, no_results, "tolvane3-batch: standard input: no header row\n"},
        {"any order, any case, other columns carried",
         {},
         "Note, HALF_LIFE ,Koc,Applications,Rate,Chemical,extra\n\"a, note\",20,100,1,1,x,\n",
         0,
         "1,x,1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok,\"a, note\",\n",
         "",
         ",Note,extra"},
        {"free-form cells read as the dialog reads them",
         {"--dialog-reading"},
         h + "x,1.5D-2,2*7.5, 45.5 ,\",\"\ny,\",\",1,100,20\n",
         1,
         "1,x,0.015,7.5,45.5,0,,,,,,half_life: must be > 0\n"
         "2,y,0,1,100,20,0,2.3272622,no,0,0.00E+00,ok\n",
         ""},
        {"rejected fields and the dialog's messages",
         {"--dialog-reading"},
         h + "x,t,1,,-4e38\ny, t,1,-5,20\n",
         1,
         "1,x,,1,,,,,,,,rate: number reqd; koc: number reqd; half_life: must be > 0\n"
         "2,y,-1,1,-5,20,,,,,,koc: must be > -5\n",
         ""},
        {"tab-separated",
         {"--tsv"},
         "chemical\trate\tapplications\tkoc\thalf_life\nx, y\t1\t1\t100\t20\n",
         0,
         ok_row(1, "\"x, y\""),
         ""},
    };
    for (const TableCase& c : cases) {
        // A copy, because the case is const and the common arguments are added after its own
        // options.
        std::vector<std::string> args = c.options;
        args.push_back("--quiet");
        // The dash makes the program read the table from standard input, which is why the expected
        // messages begin their complaint with "standard input".
        args.push_back("-");
        const batch_testing::ProgramRun run = batch_testing::run_program(args, c.input);
        // The checks are EXPECT and not ASSERT, so one failing case does not hide the later ones,
        // and each failure carries the case's description.
        EXPECT_EQ(run.exit_status, c.exit_status) << c.what;
        if (c.results == no_results) {
            EXPECT_EQ(run.out, "") << c.what;
        } else {
            // The conversion to std::string is needed for the + that follows. The whole output is
            // compared, so a stray line or a missing line end fails too.
            EXPECT_EQ(run.out, text(results_head) + c.carried_head + "\n" + c.results) << c.what;
        }
        // Rejected rows expect an empty standard error here: they are reported in the status
        // column, and only header errors are written as messages.
        EXPECT_EQ(run.err, c.error) << c.what;
    }
}

}  // namespace
}  // namespace tolvane
