// Tables as spreadsheets and databases write them: delimiters found or
// given, Excel's "sep=" line, title and comment lines, byte-order marks and
// encodings, renamed and set columns, short and blank rows. Each case runs
// the real program on a table on standard input.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

// Twelve columns. The closing line end matters: check() cuts it off to add the carried columns'
// names and then puts it back.
constexpr std::string_view results_head =
    "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,"
    "beyond_regression,concentration,concentration_text,status\n";
// Rate 1, 1 application, Koc 100, half-life 20.
constexpr std::string_view base_values = "1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok\n";

// The name goes in exactly as passed, so a name that the results must quote is passed with its
// quotes: "x, y" needs them because of the comma, x;y does not.
std::string ok_row(int row, std::string_view chemical) {
    return std::to_string(row) + "," + std::string(chemical) + "," + std::string(base_values);
}

struct FormatCase {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    // In these cases 0 means that no row was rejected, 1 that at least one was while the others
    // were still screened, and 2 that the options or the header were refused before any results
    // were written.
    int exit_status;
    std::string results;  // after the results header; empty: nothing written
    // Compared with the whole of standard error, so the default demands that the program print
    // nothing there.
    std::string error = "";
    std::string carried_head = "";  // the carried columns' names in the results header
};

// Writes the byte-order mark and then each code unit as two bytes: é (00E9) becomes E9 00 in
// little-endian order and 00 E9 in big-endian. Units are not checked for pairing, which lets a
// case pass a lone surrogate. A case that wants no mark cuts off the first two bytes.
std::string utf16(std::u16string_view text, bool little_endian) {
    std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += little_endian ? low : high;
        bytes += little_endian ? high : low;
    }
    return bytes;
}

// Runs one case and compares exit status, results and errors in full. The added --quiet keeps the
// closing summary line out of standard error, and "-" makes the program read the table from
// standard input.
void check(const FormatCase& c) {
    std::vector<std::string> args = c.options;
    args.push_back("--quiet");
    args.push_back("-");
    const batch_testing::ProgramRun run = run_program(args, c.input);
    EXPECT_EQ(run.exit_status, c.exit_status) << c.what;
    const std::string head =
        std::string(results_head.substr(0, results_head.size() - 1)) + c.carried_head + "\n";
    // Empty expected results mean that not even the header line may appear.
    EXPECT_EQ(run.out, c.results.empty() ? "" : head + c.results) << c.what;
    EXPECT_EQ(run.err, c.error) << c.what;
}

TEST(BatchFormats, DelimitersFoundOrGiven) {
    // The results are always comma-separated, whatever the input used. In "commas win", the header
    // holds five commas and one semicolon, so a;b is a single extra column, whose cell c is
    // carried to the end of the row, after the status. In the decimal-comma case 0,5 is read as
    // 0.5 and 1,0E2 as 100, so row y has the base values and its results must equal theirs.
    const FormatCase cases[] = {
        {"semicolons found on the header",
         {},
         "chemical;rate;applications;koc;half_life\nx, y;1;1;100;20\n",
         0,
         ok_row(1, "\"x, y\"")},
        {"tabs found on the header",
         {},
         "chemical\trate\tapplications\tkoc\thalf_life\nx;y\t1\t1\t100\t20\n",
         0,
         ok_row(1, "x;y")},
        {"commas win over fewer semicolons",
         {},
         "chemical,rate,applications,koc,half_life,a;b\nx;y,1,1,100,20,c\n",
         0,
         "1,x;y,1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok,c\n",
         "",
         ",a;b"},
        {"a delimiter in quotes does not count",
         {},
         "\"a;b;c;d;e\",chemical,rate,applications,koc,half_life\n"
         "n,x,1,1,100,20\n",
         0,
         "1,x,1,1,100,20,1,2.3272622,no,0.15087943,1.51E-01,ok,n\n",
         "",
         ",a;b;c;d;e"},
        {"bars given",
         {"--delimiter", "|"},
         "chemical|rate|applications|koc|half_life\nx,y|1|1|100|20\n",
         0,
         ok_row(1, "\"x,y\"")},
        {"tab given by name",
         {"--delimiter", "tab"},
         "chemical\trate\tapplications\tkoc\thalf_life\nx\t1\t1\t100\t20\n",
         0,
         ok_row(1, "x")},
        {"Excel's sep= line sets it and is skipped",
         {},
         "sep=;\r\nchemical;rate;applications;koc;half_life\r\nx,y;1;1;100;20\r\n",
         0,
         ok_row(1, "\"x,y\"")},
        {"a European export with decimal commas",
         {"--decimal-comma"},
         "\xEF\xBB\xBFsep=;\r\nchemical;rate;applications;koc;half_life\r\nx;0,5;1;100;20\r\ny;1,0;1;1,0E2;"
         "20,0\r\n",
         0,
         "1,x,0.5,1,100,20,0.5,2.3272622,no,0.075439714,7.54E-02,ok\n" + ok_row(2, "y")},
        {"an unknown delimiter is a usage error",
         {"--delimiter", ":"},
         "",
         2,
         "",
         "tolvane3-batch: --delimiter :: give one of , ; | tab whitespace (try --help)\n"},
    };
    for (const FormatCase& c : cases) check(c);
}

TEST(BatchFormats, EncodingsAndByteOrderMarks) {
    // The é takes one code unit and the emoji two, so a reader that did not join surrogate pairs
    // would fail here. Both byte orders must give the same UTF-8 name in the results.
    const std::u16string table16 =
        u"chemical,rate,applications,koc,half_life\r\nMétolachlore 🙂,1,1,100,20\r\n";
    const std::string header = "chemical,rate,applications,koc,half_life\n";
    // A byte that can't be decoded comes out as U+FFFD (EF BF BD), and the row keeps its number
    // and name, with nine empty cells before the status that gives the reason. Decoding resumes
    // right after the bad byte: C3 28 gives U+FFFD and then "(". The byte 80 is € in Windows-1252,
    // while 81 has no meaning there. A fault in a carried cell rejects the row just as one in a
    // needed cell does.
    const FormatCase cases[] = {
        {"UTF-16LE with its mark", {}, utf16(table16, true), 0, ok_row(1, "Métolachlore 🙂")},
        {"UTF-16BE with its mark", {}, utf16(table16, false), 0, ok_row(1, "Métolachlore 🙂")},
        {"UTF-16LE given, no mark",
         {"--encoding", "utf-16le"},
         utf16(table16, true).substr(2),
         0,
         ok_row(1, "Métolachlore 🙂")},
        {"Windows-1252 refused as UTF-8, row by row",
         {},
         header + "M\xE9tolachlore,1,1,100,20\ny,1,1,100,20\n",
         1,
         "1,M\xEF\xBF\xBDtolachlore,,,,,,,,,,not UTF-8 text (see --encoding)\n" + ok_row(2, "y")},
        {"Windows-1252 given",
         {"--encoding", "windows-1252"},
         header + "M\xE9tolachlore \x80,1,1,100,20\n",
         0,
         ok_row(1, "Métolachlore €")},
        {"an undefined Windows-1252 byte",
         {"--encoding", "Windows-1252"},
         header + "x\x81,1,1,100,20\n",
         1,
         "1,x\xEF\xBF\xBD,,,,,,,,,,not Windows-1252 text (see --encoding)\n"},
        {"invalid UTF-8 in a carried cell",
         {},
         "chemical,rate,applications,koc,half_life,note\nx,1,1,100,20,\xC3\x28\n",
         1,
         "1,x,,,,,,,,,,not UTF-8 text (see --encoding),\xEF\xBF\xBD(\n",
         "",
         ",note"},
        {"an unpaired surrogate",
         {},
         utf16(u"chemical,rate,applications,koc,half_life\nx\xD800,1,1,100,20\n", true),
         1,
         "1,x\xEF\xBF\xBD,,,,,,,,,,not UTF-16LE text (see --encoding)\n"},
        {"an unknown encoding is a usage error",
         {"--encoding", "latin-9"},
         "",
         2,
         "",
         "tolvane3-batch: --encoding latin-9: give one of utf-8, windows-1252, utf-16le, utf-16be (try "
         "--help)\n"},
    };
    for (const FormatCase& c : cases) check(c);
}

TEST(BatchFormats, HeaderLinesAndColumns) {
    const std::string header = "chemical,rate,applications,koc,half_life\n";
    // Header names match without regard to case or surrounding blanks, so dt50 finds DT50. --skip
    // counts lines, including empty ones: "Title" and the blank line after it make two. In the
    // short row, koc and half_life are reported as empty cells; each quote in that message is
    // doubled because the status is itself a quoted CSV cell. Rows holding only delimiters, blanks
    // or empty quotes take no row number, so x is still row 1.
    const FormatCase cases[] = {
        {"a title line skipped",
         {"--skip", "1"},
         "Pesticides, 2026 edition\n" + header + "x,1,1,100,20\n",
         0,
         ok_row(1, "x")},
        {"two title lines with CR LF",
         {"--skip", "2"},
         "Title\r\n\r\n" + header + "x,1,1,100,20\n",
         0,
         ok_row(1, "x")},
        {"comment lines skipped by themselves",
         {},
         "# exported 2026-12-17\n#units: lb/acre\n" + header + "x,1,1,100,20\n",
         0,
         ok_row(1, "x")},
        {"columns taken from other headers",
         {"--column", "koc=Koc (mL/g)", "--column", "half_life=dt50"},
         "chemical,rate,applications, Koc (mL/g) ,DT50\nx,1,1,100,20\n",
         0,
         ok_row(1, "x")},
        {"every missing column named",
         {},
         "Chemical,Rate,Koc (mL/g)\nx,1,100\n",
         2,
         "",
         "tolvane3-batch: standard input: no columns named applications, koc, half_life (the header has: "
         "Chemical, "
         "Rate, Koc (mL/g))\n"},
        {"a renamed column missing",
         {"--column", "koc=Koc (mL/g)"},
         header,
         2,
         "",
         "tolvane3-batch: standard input: no column named \"Koc (mL/g)\" (for koc) (the header has: "
         "chemical, rate, "
         "applications, koc, half_life)\n"},
        {"--column for no field",
         {"--column", "dt50=x"},
         header,
         2,
         "",
         "tolvane3-batch: --column dt50=x: no such field (chemical, rate, applications, koc, half_life) (try "
         "--help)\n"},
        {"short rows get empty cells",
         {},
         "chemical,rate,applications,koc,half_life,note\nx,1,1,100,20\ny,1,1\n",
         1,
         ok_row(1, "x").substr(0, ok_row(1, "x").size() - 1) + ",\n" +
             "2,y,1,1,,,,,,,,\"koc: \"\"\"\" is not a number (the cell is empty); half_life: \"\"\"\" is not "
             "a number "
             "(the cell is empty)\",\n",
         "",
         ",note"},
        {"blank rows skipped, not rejected",
         {},
         header + ",,,,\n  ,\t, ,,\n\"\",,,,\nx,1,1,100,20\n   \n",
         0,
         ok_row(1, "x")},
    };
    for (const FormatCase& c : cases) check(c);
}

TEST(BatchFormats, HelpGivesTheUnitsAndAnExamplePerOption) {
    const batch_testing::ProgramRun run = run_program({"--help"});
    EXPECT_EQ(run.exit_status, 0);
    // Each text is looked for anywhere in the help, so the wording and order around it are free to
    // change.
    for (const char* text :
         {"lb/acre per application", "applications per year", "Koc, mL/g", "half-life, days", "in ppb",
          "(e.g. --delimiter ';')", "(e.g. --encoding windows-1252)", "(e.g. --skip 1)",
          "(e.g. --column koc=\"Koc (mL/g)\"", "(e.g. --set rate=1", "--decimal-comma)", "--dialog-reading",
          "(e.g. --report report.txt)", "(e.g. --results results.csv)"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST(BatchFormats, BlankRowsAreCountedAsSkipped) {
    // Run without --quiet, so the summary line appears on standard error. The three blank rows are
    // ";;;;", the empty line and "  ;  "; they are left out of the count of rows read.
    const batch_testing::ProgramRun run =
        run_program({"-"}, "chemical;rate;applications;koc;half_life\n;;;;\nx;1;1;100;20\n\n  ;  \n");
    EXPECT_EQ(run.exit_status, 0);
    // Only the start is compared, as what follows "in " is not fixed by this test.
    EXPECT_TRUE(
        run.err.starts_with("tolvane3-batch: 1 rows read, 1 screened, 0 rejected, 3 blank skipped in "))
        << run.err;
}

TEST(BatchFormats, ControlCharactersInANameReachTheReportAsBlanks) {
    TempDir dir;
    // The literal is split after \x01 and \x7F because a hex escape takes in every hex digit that
    // follows: \x01b would be read as one character.
    write_file(dir / "t.csv",
               "chemical,rate,applications,koc,half_life\n\"a\x01"
               "b\x1B[2Jc\td\x7F"
               "e\",1,1,100,20\n");
    const batch_testing::ProgramRun run =
        run_program({"--quiet", "--report", dir / "report.txt", "--results", dir / "r.csv", dir / "t.csv"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The bytes 01, 1B and 7F each become one blank, while the tab is kept. The \r\n pins the
    // report's line ending as well.
    EXPECT_NE(file_contents(dir / "report.txt").find(" chemical:a b [2Jc\td e\r\n"), std::string::npos)
        << file_contents(dir / "report.txt");
}

}  // namespace
}  // namespace tolvane
