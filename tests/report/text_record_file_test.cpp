/*
 * Drives TextRecordFile against real files in a temporary directory and compares the exact bytes
 * left behind. One group of tests fixes how items are laid out in a record, the next how a file is
 * opened, moved, held in blocks, closed and refused, and the last how an unconnected run trace
 * finds its file at the first record. A FileOutcome converts to true when something was refused,
 * so EXPECT_FALSE(file.close()) expects success. The trace tests run in child processes, because
 * working directory and environment belong to the whole process.
 */
#include "report/text_record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdlib.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "platform/file_errors.h"
#include "platform/files.h"
#include "tests/platform/child_process.h"
#include "tests/platform/test_files.h"
#include "tests/report/expect_done.h"

namespace tolvane {
namespace {

using test_support::expect_done;
using test_support::file_contents;
using test_support::run_in_child;
using test_support::TempDir;
using test_support::write_file;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string letters(std::size_t n, char c = 'a') { return std::string(n, c); }

class TextRecords : public ::testing::Test {
protected:
    // Writes one text record call to a fresh report and returns the bytes.
    std::string written(std::vector<TextItem> items) {
        // The file is opened for appending and the cases of one test share this path, so without
        // the removal each case would see the bytes of the one before.
        std::filesystem::remove(path);
        TextRecordFile file;
        expect_done(file.open_append(report_unit, field_text_from(path)));
        expect_done(file.write_text_record(items));
        expect_done(file.close());
        return file_contents(path);
    }

    // Declared before path, whose initializer uses it; members are initialized in declaration
    // order.
    TempDir dir;
    std::string path = dir / "records.txt";
};

// A record holds at most 80 columns. An integer takes 12, right-justified; text gets one blank in
// front at the start of a record or behind an integer, but abuts preceding text. An item that does
// not fit starts a new record, and only text too long for a whole record is split: the 80 letters
// behind an integer leave that record at 12 columns, then go out as 79 and 1.
TEST_F(TextRecords, FreeFormLayout) {
    struct Case {
        const char* what;
        std::vector<TextItem> items;
        std::string bytes;
    };
    // 160 characters: two full records of 79 behind their blank, and 2 left over for a third.
    const std::string long_item = letters(79) + letters(79, 'b') + "cc";
    // Lengths on either side of the 80-column edge. The blank, 67 letters and an integer make 1 +
    // 67 + 12 = 80 and fit, while 68 letters make 81 and push the integer to the next record.
    // Likewise 79 letters fill a record exactly and 80 spill one.
    const std::string a67 = letters(67), a68 = letters(68), a79 = letters(79), a80 = letters(80);
    const Case cases[] = {
        {"no items", {}, " \r\n"},
        {"empty item", {""}, " \r\n"},
        {"one item", {"Tolvane version 2.3"}, " Tolvane version 2.3\r\n"},
        {"items abut", {"chemical:", "x y"}, " chemical:x y\r\n"},
        {"trace record", {1, 5}, blanks(11) + "1" + blanks(11) + "5\r\n"},
        {"most negative integer", {INT32_MIN}, " -2147483648\r\n"},
        {"text after integer", {7, "x"}, blanks(11) + "7 x\r\n"},
        {"integer after text", {"x", 7}, " x" + blanks(11) + "7\r\n"},
        {"seventh integer wraps",
         {1, 2, 3, 4, 5, 6, 7},
         blanks(11) + "1" + blanks(11) + "2" + blanks(11) + "3" + blanks(11) + "4" + blanks(11) + "5" +
             blanks(11) + "6\r\n" + blanks(11) + "7\r\n"},
        {"integer fills the last 12 columns",
         {std::string_view(a67), 3, 4},
         " " + a67 + blanks(11) + "3\r\n" + blanks(11) + "4\r\n"},
        {"integer needs 12 free columns",
         {std::string_view(a68), 3},
         " " + a68 + "\r\n" + blanks(11) + "3\r\n"},
        {"full record, next item on a new one",
         {std::string_view(a79), "b"},
         " " + letters(79) + "\r\n b\r\n"},
        {"empty item in a full record", {std::string_view(a79), ""}, " " + letters(79) + "\r\n"},
        {"long item continues behind a blank",
         {std::string_view(long_item)},
         " " + letters(79) + "\r\n " + letters(79, 'b') + "\r\n cc\r\n"},
        {"long item after an integer",
         {1, std::string_view(a80)},
         blanks(11) + "1\r\n " + letters(79) + "\r\n a\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.items), c.bytes) << c.what;
}

TEST_F(TextRecords, FormattedRecordGetsNothingInFrontAndCrLfBehind) {
    using namespace descriptor;
    // The literal consumes no value, so three descriptors go with two values. The blank at the
    // start of the expected bytes is the padding of 5 to width 2, not a blank added by the record,
    // and the one behind the slash is the A(1) value.
    constexpr EditDescriptor list[] = {I(2), lit("/"), A(1)};
    const FieldValue values[] = {5, std::string_view(" ")};
    TextRecordFile file;
    expect_done(file.open_append(report_unit, field_text_from(path)));
    expect_done(file.write_formatted(list, values));
    expect_done(file.close());
    EXPECT_EQ(file_contents(path), " 5/ \r\n");
}

TEST_F(TextRecords, AppendsBehindTheLastByteOfAnExistingFile) {
    write_file(path, "no line end");
    TextRecordFile file;
    expect_done(file.open_append(report_unit, field_text_from(path)));
    expect_done(file.write_text_record({"x"}));
    expect_done(file.close());
    // The unfinished line gets no line end of its own; the blank between the old text and x is the
    // one that starts each free-form record.
    EXPECT_EQ(file_contents(path), "no line end x\r\n");
}

TEST_F(TextRecords, NameLosesSurroundingBlanksAndIsResolvedAgainstTheWorkingDirectory) {
    const test_support::InDirectory inside(dir.path());
    TextRecordFile file;
    ::mkdir((dir / "sub").c_str(), 0755);
    // The explicit length 11 keeps the two NULs and the characters behind them in the string; a
    // plain literal would stop at the first NUL. The name is expected to end there, leaving
    // out.txt.
    const std::string names[] = {"out.txt", "   out.txt   ", std::string("out.txt\0\0 x", 11),
                                 "./sub/../out.txt"};
    for (const std::string& name : names) {
        expect_done(file.open_append(report_unit, field_text_from(name)));
        // The path is already absolute and has lost its blanks and the sub/.. detour, so messages
        // built from it name the real file.
        EXPECT_EQ(file.path(), dir / "out.txt");
        expect_done(file.write_text_record({"r"}));
        expect_done(file.close());
    }
    // Four records in one file prove that the four spellings met in the same place, and that one
    // object can be opened again after each close.
    EXPECT_EQ(file_contents(dir / "out.txt"), " r\r\n r\r\n r\r\n r\r\n");
}

TEST_F(TextRecords, ClosingAFileThatIsNotOpenDoesNothing) {
    TextRecordFile file;
    EXPECT_FALSE(file.close());
    TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
    // Closing a trace that has written nothing must not connect it as a side effect.
    EXPECT_FALSE(trace.close());
    EXPECT_FALSE(trace.is_open());
    expect_done(file.open_append(report_unit, field_text_from(path)));
    EXPECT_TRUE(file.is_open());
    expect_done(file.close());
    EXPECT_FALSE(file.is_open());
    EXPECT_FALSE(file.close());
    // No record was written, so opening alone has created the file.
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A file owns what it opened: another opener (even in this process: the
// sharing lock is per open file) gets in only once the owner has closed it.
bool held_open(const std::string& path) {
    const OpenedFile probe = open_shared_read(path);
    // A successful probe takes hold of the file itself. Kept open, it would stand in the way of
    // the next open_append on the same path.
    close_handle(probe.handle);
    // Other refusals, such as a missing folder, do not count as held.
    return probe.error.number == error_open_failure;
}

TEST_F(TextRecords, AFileClosesItselfAndAMoveHandsItsFileOn) {
    // A copy would make two owners of one open file, each closing it.
    static_assert(!std::is_copy_constructible_v<TextRecordFile>);
    static_assert(!std::is_copy_assignable_v<TextRecordFile>);
    static_assert(std::is_nothrow_move_constructible_v<TextRecordFile>);
    {
        // The inner scope ends without a close(), so the destructor has to release the file.
        TextRecordFile file;
        expect_done(file.open_append(report_unit, field_text_from(path)));
        EXPECT_TRUE(held_open(path));
    }
    EXPECT_FALSE(held_open(path));

    TextRecordFile first;
    expect_done(first.open_append(report_unit, field_text_from(path)));
    expect_done(first.write_text_record({"before"}));
    TextRecordFile moved = std::move(first);
    EXPECT_FALSE(first.is_open());
    EXPECT_TRUE(moved.is_open());
    expect_done(moved.write_text_record({"after"}));
    TextRecordFile assigned;
    // The target is a file that was never opened; it takes over the open file, and the sharing
    // lock stays in force across both moves.
    assigned = std::move(moved);
    EXPECT_FALSE(moved.is_open());
    EXPECT_FALSE(moved.close());  // the moved-from file has nothing left to close
    EXPECT_TRUE(held_open(path));
    expect_done(assigned.close());
    EXPECT_FALSE(assigned.is_open());
    EXPECT_FALSE(held_open(path));
    // The record written after the move stands behind the one written before it, so the move lost
    // neither bytes nor position.
    EXPECT_EQ(file_contents(path), " before\r\n after\r\n");
}

// Each refusal comes back as a value: what the program would tell (number,
// unit, path) and what the system said, from the real condition.
TEST_F(TextRecords, RefusalsAreValuesFromTheirRealConditions) {
    ::mkdir((dir / "folder").c_str(), 0755);
    write_file(dir / "readonly.txt", "kept\r\n");
    ::chmod((dir / "readonly.txt").c_str(), 0444);
    struct Case {
        std::string name;
        int error_number;
        std::string path;  // as the message shows it
        int system_code;
    };
    const Case cases[] = {
        {dir / "missing/out.txt", error_file_not_found, dir / "missing/out.txt", ENOENT},
        {dir / "folder", error_access_denied, dir / "folder", EISDIR},
        {"/dev/full", error_during_write, "/dev/full", ENOSPC},
        {dir / "readonly.txt", error_write_to_read_only, dir / "readonly.txt", 0},
        {"   ", error_file_name, "", 0},
    };
    for (const Case& c : cases) {
        TextRecordFile file;
        FileOutcome refused = file.open_append(report_unit, field_text_from(c.name));
        // Some conditions show up only when bytes are written: /dev/full and the read-only file
        // can be opened, and refuse the first record instead.
        if (!refused) refused = file.write_text_record({"x"});
        // ASSERT rather than EXPECT, because the lines below dereference the outcome.
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->error_number, c.error_number) << c.name;
        EXPECT_EQ(refused->unit, report_unit) << c.name;
        EXPECT_EQ(refused->path, c.path) << c.name;
        EXPECT_EQ(refused->system_code, c.system_code) << c.name;
    }
    EXPECT_EQ(file_contents(dir / "readonly.txt"), "kept\r\n");
}

// Records held in blocks: a refused block leaves the file as it was before
// that block and is forgotten, so closing afterwards writes nothing again.
TEST_F(TextRecords, ARefusedBlockIsCutBackAndForgotten) {
    TextRecordFile file;
    expect_done(file.open_append(report_unit, field_text_from("/dev/full")));
    // The first record is 7 bytes and each later one 15, so 7 + 4 * 15 = 67 passes the block size
    // at the fourth. The loop's limit of 20 leaves room without fixing the exact moment of the
    // write.
    expect_done(file.hold_records_in_blocks(64));
    expect_done(file.write_text_record({"held"}));
    FileOutcome refused;
    for (int i = 0; i < 20 && !refused; ++i) refused = file.write_text_record({"more records"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error_number, error_during_write);
    EXPECT_FALSE(file.close());  // nothing held is left to refuse

    write_file(path, "before\r\n");
    ::chmod(path.c_str(), 0444);
    TextRecordFile read_only;
    expect_done(read_only.open_append(report_unit, field_text_from(path)));
    // A block far larger than the single record, so nothing is written before close() and the
    // refusal has to surface there.
    expect_done(read_only.hold_records_in_blocks(1 << 20));
    expect_done(read_only.write_text_record({"held"}));
    // A refused close still closes: the outcome is reported once, the file is no longer open, and
    // a second close finds nothing to report.
    const FileOutcome at_close = read_only.close();
    ASSERT_TRUE(at_close);
    EXPECT_EQ(at_close->error_number, error_write_to_read_only);
    EXPECT_FALSE(read_only.is_open());
    EXPECT_FALSE(read_only.close());
    EXPECT_EQ(file_contents(path), "before\r\n");
}

// The run trace, each program run in a child process of its own.
class RunTrace : public ::testing::Test {
protected:
    // The variable is found whatever its case, so a spelling inherited from the surrounding
    // environment would send the trace elsewhere.
    static void forget_trace_variables() {
        ::unsetenv("FORT24");
        ::unsetenv("fort24");
        ::unsetenv("Fort24");
    }
    // One program run: `presses` trace records in the working directory `cwd`.
    void program_run(const std::string& cwd, int presses) {
        // The exit status tells which step failed: 90 for the change of folder, 93 for a refused
        // record. _exit runs no destructors, so the records the parent reads must have reached the
        // file without a close.
        const auto outcome = run_in_child([&] {
            if (::chdir(cwd.c_str()) != 0) _exit(90);
            TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
            for (int i = 1; i <= presses; ++i) {
                if (trace.write_text_record({i, 0})) _exit(93);
            }
            _exit(0);
        });
        EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    }
    // Matches the record {i, 0} for a single digit i only: 11 blanks and one digit make the 12
    // columns of an integer.
    static std::string trace_record(int i) { return blanks(11) + std::to_string(i) + blanks(11) + "0\r\n"; }

    TempDir dir;
};

TEST_F(RunTrace, GoesToFort24InTheWorkingDirectoryWithoutTheVariable) {
    const auto outcome = run_in_child([&] {
        forget_trace_variables();
        if (::chdir(dir.path().c_str()) != 0) _exit(90);
        // No file is chosen yet; the first record below looks up the variable and the working
        // directory.
        TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
        expect_done(trace.write_text_record({1, 5}));
        // Connected once: a later change of folder does not move it.
        if (::chdir("/") != 0) _exit(91);
        expect_done(trace.write_text_record({0, 1}));
        _exit(trace.path() == dir / "fort.24" ? 0 : 92);
    });
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    EXPECT_EQ(file_contents(dir / "fort.24"),
              blanks(11) + "1" + blanks(11) + "5\r\n" + blanks(11) + "0" + blanks(11) + "1\r\n");
}

TEST_F(RunTrace, TheVariableInAnyCaseAndWithBlanksRedirectsIt) {
    for (const char* variable : {"FORT24", "fort24"}) {
        const std::string target = dir / (std::string(variable) + ".txt");
        const auto outcome = run_in_child([&] {
            // Done in the child, as is the setenv, so one spelling does not leak into the next
            // pass of the loop.
            forget_trace_variables();
            ::setenv(variable, ("  " + target + "  ").c_str(), 1);
            if (::chdir(dir.path().c_str()) != 0) _exit(90);
            TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
            expect_done(trace.write_text_record({1, 5}));
            _exit(0);
        });
        EXPECT_EQ(outcome.status, 0) << outcome.error_output;
        EXPECT_EQ(file_contents(target), blanks(11) + "1" + blanks(11) + "5\r\n") << variable;
        // The redirected trace must not leave a default file beside its target.
        EXPECT_FALSE(std::filesystem::exists(dir / "fort.24"));
    }
}

TEST_F(RunTrace, ASecondProgramRunCutsTheEarlierTraceAwayAfterItsFirstRecord) {
    // Called in the test process itself: program_run does not clear the variables, and its
    // children inherit this environment.
    forget_trace_variables();
    write_file(dir / "fort.24", "left over from long ago, longer than any record\r\n");
    program_run(dir.path(), 3);
    EXPECT_EQ(file_contents(dir / "fort.24"), trace_record(1) + trace_record(2) + trace_record(3));

    // The second run: right after its first record only that record is left,
    // while the program is still running.
    const std::string path = dir / "fort.24";
    // Not program_run, because the file has to be looked at between two records. The first run
    // left 3 * 26 = 78 bytes; if the first record merely overwrote the start, 52 old bytes would
    // still follow it and the child would exit with 91.
    const auto outcome = run_in_child([&] {
        if (::chdir(dir.path().c_str()) != 0) _exit(90);
        TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
        expect_done(trace.write_text_record({1, 0}));
        if (file_contents(path) != trace_record(1)) _exit(91);
        expect_done(trace.write_text_record({2, 0}));
        _exit(0);
    });
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    EXPECT_EQ(file_contents(path), trace_record(1) + trace_record(2));
}

}  // namespace
}  // namespace tolvane
