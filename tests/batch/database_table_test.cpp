// A substance database as published: a title line, columns aligned with runs
// of blanks, properties but no application, screened in one command with
// --delimiter whitespace, --column and --set. The real program runs on a
// real file of that shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_test_support.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using test_support::TempDir;
using test_support::write_file;

const std::string database =
    "Pesticide properties, open watershed model, 2026\n"
    "pest_id  description            soil_ads         hl_soil\n"
    "   1     Atrazine             100              60\n"
    "   2     \"Metolachlor S\"      200              26\n"
    "\t3     X                    1234.5678901234  45.5  \n"
    "   4     Short                20\n";

const std::vector<std::string> database_options = {"--skip",   "1",
                                                   "--column", "koc=soil_ads",
                                                   "--column", "half_life=hl_soil",
                                                   "--column", "chemical=description",
                                                   "--set",    "rate=1",
                                                   "--set",    "applications=1",
                                                   "--quiet"};

constexpr std::string_view results =
    "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,beyond_regression,concentration,"
    "concentration_text,status,pest_id\n"
    "1,Atrazine,1,1,100,60,1,3.4438484,no,0.7240151,7.24E-01,ok,1\n"
    "2,Metolachlor S,1,1,200,26,1,2.2322319,no,0.13202663,1.32E-01,ok,2\n"
    "3,X,1,1,1234.5679,45.5,1,1.4575272,no,0.04447251,4.45E-02,ok,3\n"
    "4,Short,1,1,20,,,,,,,\"half_life: \"\"\"\" is not a number (the cell is empty)\",4\n";

batch_testing::ProgramRun screen_database(std::vector<std::string> extra) {
    TempDir dir;
    write_file(dir / "db.txt", database);
    std::vector<std::string> args = database_options;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(dir / "db.txt");
    return run_program(args);
}

TEST(BatchDatabase, ScreenedInOneCommand) {
    const batch_testing::ProgramRun run = screen_database({"--delimiter", "whitespace"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.out, results);
    EXPECT_EQ(run.err, "");
}

TEST(BatchDatabase, TheTableMayComeBetweenTheOptions) {
    TempDir dir;
    write_file(dir / "db.txt", database);
    const batch_testing::ProgramRun run =
        run_program({"--quiet", "--column", "koc=soil_ads", dir / "db.txt", "--skip", "1", "--column",
                     "half_life=hl_soil", "--column", "chemical=description", "--set", "rate=1", "--set",
                     "applications=1"});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.out, results);
}

TEST(BatchDatabase, AlignedColumnsFoundByThemselves) {
    const batch_testing::ProgramRun run = screen_database({});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.out, results);
}

TEST(BatchDatabase, SetValuesAreReadAsCellsAndMayNotHideAColumn) {
    struct Refused {
        std::vector<std::string> extra;
        std::string error;
    };
    const Refused cases[] = {
        {{"--set", "half_life=30"},
         "tolvane3-batch: --set half_life=30 and --column half_life=... both give half_life (try --help)\n"},
        {{"--set", "koc=1,5"},
         "tolvane3-batch: --set koc=1,5 and --column koc=... both give koc (try --help)\n"},
        {{"--set", "dt50=3"},
         "tolvane3-batch: --set dt50=3: no such field (chemical, rate, applications, koc, half_life) (try "
         "--help)\n"},
    };
    for (const Refused& c : cases) {
        const batch_testing::ProgramRun run = screen_database(c.extra);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error);
    }

    const std::string table = "chemical,rate,koc,half_life\nx,1,100,20\n";
    batch_testing::ProgramRun run = run_program({"--quiet", "--set", "applications=2 times", "-"}, table);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(
        run.err,
        "tolvane3-batch: --set applications=2 times: \"2 times\" is not a number (a unit? give the number "
        "alone, in the column's unit) (try --help)\n");

    run = run_program({"--quiet", "--set", "rate=1", "-"}, table);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "tolvane3-batch: standard input: --set rate given, but the table has a column rate too\n");

    run = run_program({"--quiet", "--set", "applications=2", "--set", "chemical=all the same", "-"},
                      "rate,koc,half_life\n1,100,20\n");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const auto records = batch_testing::csv_records(run.out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][1], "all the same");
    EXPECT_EQ(records[1][3], "2");
    EXPECT_EQ(records[1][11], "ok");
}

}  // namespace
}  // namespace tolvane
