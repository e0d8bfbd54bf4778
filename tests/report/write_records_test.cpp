// Whole records handed over at once (TextRecordFile::write_records) under
// real refusals: a file-size limit with SIGXFSZ at its default disposition,
// and a file system that is full.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/press.h"
#include "platform/file_errors.h"
#include "report/text_record_file.h"
#include "tests/platform/child_process.h"
#include "tests/platform/small_file_system.h"
#include "tests/platform/test_files.h"
#include "tests/report/expect_done.h"
#include "tests/report/worked_report.h"

namespace tolvane {
namespace {

using test_support::expect_done;
using test_support::file_contents;
using test_support::run_in_child;
using test_support::TempDir;

// `count` presses of the worked example's first chemical, the banner first
// when asked.
std::string rendered_presses(int count, bool with_banner) {
    const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};
    const ScreeningResult result = compute_screening(inputs);
    std::string presses;
    for (int i = 0; i < count; ++i) {
        render_press(presses, with_banner && i == 0, test_support::worked_first_press_time,
                     field_text_from("compound A"), inputs, result);
    }
    return presses;
}

// The longest run of whole records at the start of `records` that fits in
// `room` bytes.
std::string_view whole_records_within(std::string_view records, std::size_t room) {
    std::size_t end = 0;
    for (std::size_t next;
         (next = records.find("\r\n", end)) != std::string_view::npos && next + 2 <= room;) {
        end = next + 2;
    }
    return records.substr(0, end);
}

// Written at once, each record goes in a write of its own: the limit keeps
// every record before the refused one, and no part of it.
TEST(WriteRecords, AFileSizeLimitKeepsTheWholeRecordsBeforeTheRefusedOne) {
    TempDir dir;
    const std::string records = rendered_presses(3, true);
    const std::size_t banner_end = records.find(" Tolvane version");
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, banner_end - 1, banner_end,
                                    banner_end + 5, records.size() / 2, records.size() - 1}) {
        const std::string path = dir / ("limited-" + std::to_string(limit) + ".txt");
        const auto outcome = run_in_child([&] {
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            TextRecordFile report;
            if (report.open_append(report_unit, field_text_from(path))) _exit(90);
            const FileOutcome refused = report.write_records(records);
            _exit(refused ? refused->error_number : 0);
        });
        EXPECT_TRUE(outcome.exited) << limit;
        EXPECT_EQ(outcome.status, error_during_write) << limit;
        EXPECT_EQ(file_contents(path), whole_records_within(records, limit)) << limit;
    }
}

// Every way of handing over a group that the disk cannot take leaves the file
// as it was after the group before it, and nothing held to write again.
TEST(WriteRecords, AGroupThatFillsTheDiskIsTakenBackWhole) {
    TempDir dir;
    const test_support::SmallFileSystem small_file_system(dir / "small", "4k");
    ASSERT_TRUE(small_file_system.folder_made());
    if (!small_file_system.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    const std::string path = small_file_system.path() + "/report.txt";
    const std::string first_group = rendered_presses(1, true);
    const std::string too_large = rendered_presses(8, false);
    ASSERT_GT(too_large.size(), std::size_t{4096});

    struct Case {
        const char* what;
        std::size_t block_size;
        // Hands over `too_large` and returns the refusal.
        FileOutcome (*refused_group)(TextRecordFile&, std::string_view);
    };
    const Case cases[] = {
        {"written at once, record by record, as one group", 0,
         [](TextRecordFile& report, std::string_view group) {
             return append_rendered_presses(report, group);
         }},
        {"held as one group, refused when written out", 4096,
         [](TextRecordFile& report, std::string_view group) {
             const FileOutcome held = append_rendered_presses(report, group);
             return held ? held : report.write_out();
         }},
        {"held, outside a group: straight from the caller's bytes", 4096,
         [](TextRecordFile& report, std::string_view group) {
             const GroupStart start = report.mark();
             const FileOutcome refused = report.write_records(group);
             if (refused) report.cut_back_to(start);
             return refused;
         }},
        {"held, outside a group, behind a held record", 4096,
         [](TextRecordFile& report, std::string_view group) {
             const GroupStart start = report.mark();
             FileOutcome refused = report.write_records(" held\r\n");
             if (!refused) refused = report.write_records(group);
             if (refused) report.cut_back_to(start);
             return refused;
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        TextRecordFile report;
        expect_done(report.open_append(report_unit, field_text_from(path)));
        expect_done(report.hold_records_in_blocks(c.block_size));
        expect_done(append_rendered_presses(report, first_group));
        expect_done(report.write_out());
        const FileOutcome refused = c.refused_group(report, too_large);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->error_number, error_during_write) << c.what;
        EXPECT_EQ(report.held_size(), 0u) << c.what;
        EXPECT_FALSE(report.close()) << c.what;
        EXPECT_EQ(file_contents(path), first_group) << c.what;
    }
}

}  // namespace
}  // namespace tolvane
