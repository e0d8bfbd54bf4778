// Rows screened on several threads: the pipeline writes chunks out in the
// order they were filled, and the program's report, results and summary page
// are the same bytes whatever the number of threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "batch/chunk_pipeline.h"
#include "tests/batch/batch_test_support.h"
#include "tests/platform/test_files.h"

namespace tolvane {
namespace {

using batch_testing::run_program;
using test_support::file_contents;
using test_support::TempDir;
using test_support::write_file;

// The pipeline's work for the test: filling numbers the chunks and notes
// the thread; screening takes a while that varies from chunk to chunk, so
// that later chunks often finish first; writing notes what it was given, on
// which thread, and whether another write was under way at the same time.
struct TestWork {
    std::uint64_t chunks = 0;  // to fill in all
    std::uint64_t filled = 0;  // only ever touched by the one filling
    std::vector<std::thread::id> filled_on;
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> on_caller_thread{0};
    std::atomic<int> on_other_thread_than_filled{0};
    std::atomic<bool> writing{false};
    std::atomic<int> overlapping_writes{0};
    std::vector<std::string> written;  // only ever touched by the write in turn
};

bool numbered_chunk(void* context, RowChunk& chunk) {
    auto& work = *static_cast<TestWork*>(context);
    const std::uint32_t cell_end = 1;
    add_chunk_row(chunk, work.filled, {"x", {&cell_end, 1}}, "");
    work.filled_on.push_back(std::this_thread::get_id());
    return ++work.filled < work.chunks;
}

void slow_screening(const void* /*context*/, const RowChunk& chunk, ScreenedChunk& screened) {
    const std::uint64_t number = chunk.rows.at(0).number;
    std::this_thread::sleep_for(std::chrono::microseconds((number * 7919) % 700));
    screened.results = "rows from " + std::to_string(number) + "\n";
}

void note_write(void* context, ScreenedChunk& screened) {
    auto& work = *static_cast<TestWork*>(context);
    if (work.writing.exchange(true)) ++work.overlapping_writes;
    if (std::this_thread::get_id() == work.caller) ++work.on_caller_thread;
    const std::uint64_t number = std::stoull(screened.results.substr(std::string_view("rows from ").size()));
    if (std::this_thread::get_id() != work.filled_on.at(number)) ++work.on_other_thread_than_filled;
    work.written.push_back(screened.results);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    work.writing = false;
}

TEST(ChunkPipeline, WritesChunksOneAtATimeInTheOrderTheyWereFilled) {
    for (const std::size_t jobs : {1, 2, 3, 8}) {
        TestWork work;
        work.chunks = 200;
        run_chunk_pipeline(jobs, {numbered_chunk, &work, slow_screening, nullptr, note_write, &work});
        ASSERT_EQ(work.written.size(), 200u) << jobs;
        for (std::size_t i = 0; i < work.written.size(); ++i) {
            EXPECT_EQ(work.written[i], "rows from " + std::to_string(i) + "\n") << jobs;
        }
        EXPECT_EQ(work.overlapping_writes, 0) << jobs;
        // Each chunk is written from the cache of the thread that read and
        // screened it.
        EXPECT_EQ(work.on_other_thread_than_filled, 0) << jobs;
        if (jobs == 1) {
            EXPECT_EQ(work.on_caller_thread, 200);
        }
    }
}

// The other threads start when the caller's thread is told that they pay:
// until then every chunk is filled on the caller's thread, and never told
// so, the run stays on it.
TEST(ChunkPipeline, OtherThreadsStartOnlyOnceTheyPay) {
    struct Case {
        std::uint64_t pays_from;  // chunks filled
        std::uint64_t on_caller_at_least;
    };
    for (const Case c : {Case{50, 50}, Case{UINT64_MAX, 200}}) {
        TestWork work;
        work.chunks = 200;
        static std::uint64_t pays_from;
        pays_from = c.pays_from;
        ChunkSteps steps{numbered_chunk, &work, slow_screening, nullptr, note_write, &work};
        steps.more_threads_pay = [](const void* context) {
            return static_cast<const TestWork*>(context)->filled >= pays_from;
        };
        run_chunk_pipeline(4, steps);
        ASSERT_EQ(work.written.size(), 200u);
        for (std::size_t i = 0; i < work.written.size(); ++i) {
            EXPECT_EQ(work.written[i], "rows from " + std::to_string(i) + "\n");
        }
        const auto first_elsewhere =
            std::ranges::find_if(work.filled_on, [&](std::thread::id id) { return id != work.caller; });
        EXPECT_GE(first_elsewhere - work.filled_on.begin(),
                  static_cast<std::ptrdiff_t>(c.on_caller_at_least));
        // Once started, the others take their share of the chunks.
        if (c.pays_from < work.chunks) {
            EXPECT_NE(first_elsewhere, work.filled_on.end());
        }
    }
}

// The chunk filled when the input ends is written too, even as the only one.
TEST(ChunkPipeline, TheLastChunkFilledIsWrittenToo) {
    for (const std::size_t jobs : {1, 4}) {
        TestWork work;
        work.chunks = 1;
        run_chunk_pipeline(jobs, {numbered_chunk, &work, slow_screening, nullptr, note_write, &work});
        ASSERT_EQ(work.written.size(), 1u) << jobs;
        EXPECT_EQ(work.written[0], "rows from 0\n");
    }
}

// Every kind of row, many chunks of them: accepted, refused cells, Koc
// beyond the regression, too many cells, blank rows, quoted names with
// commas and line ends, names longer than a report line, non-ASCII names,
// and rows long enough to end a chunk by their size.
std::string mixed_table(int rows) {
    std::mt19937 random(20261217);
    std::string csv = "chemical,rate,applications,koc,half_life,note\n";
    for (int i = 1; i <= rows; ++i) {
        std::string name = "compound " + std::to_string(i);
        switch (random() % 12) {
            case 0: name = "\"with, comma\r\nand \"\"quotes\"\" " + std::to_string(i) + "\""; break;
            case 1: name = std::string(90 + random() % 200, 'n') + std::to_string(i); break;
            case 2: name = "Métolachlore-ß " + std::to_string(i); break;
            default: break;
        }
        const char* koc = i % 13 == 0 ? "x" : i % 5 == 0 ? "12000" : "250";
        std::string note = i % 97 == 0 ? std::string(40000, 'w') : "n" + std::to_string(i % 3);
        csv += name + "," + std::to_string(0.25 * (1 + i % 9)) + "," + std::to_string(1 + i % 4) + "," + koc +
               "," + std::to_string(1 + i % 400) + "," + note + "\n";
        if (i % 101 == 0) csv += " , ,,\n";
        if (i % 211 == 0) csv += "too,many,cells,in,this,row,here\n";
    }
    return csv;
}

// The report without its time lines, which tell when each block was made.
std::string without_time_lines(const std::string& report) {
    std::string kept;
    std::size_t at = 0;
    while (at < report.size()) {
        std::size_t end = report.find('\n', at);
        end = end == std::string::npos ? report.size() : end + 1;
        const std::string_view line(report.data() + at, end - at);
        if (!line.starts_with(" time is ")) kept += line;
        at = end;
    }
    return kept;
}

// The page without the minute it was made.
std::string without_date(const std::string& page) {
    static const std::regex made_at("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}");
    return std::regex_replace(page, made_at, "DATE");
}

TEST(BatchJobs, SameOutputsWhateverTheNumberOfThreads) {
    TempDir dir;
    const std::string table = dir / "table.csv";
    write_file(table, mixed_table(6000));
    std::string first_report, first_results, first_page;
    for (const std::string jobs : {"1", "2", "3", "7"}) {
        const std::string report = dir / ("report" + jobs + ".txt");
        const std::string results = dir / ("results" + jobs + ".csv");
        const std::string page = dir / ("summary" + jobs + ".html");
        const auto run = run_program({"--jobs", jobs, "-q", "--report", report, "--results", results,
                                      "--summary", page, "--threshold", "0.5", table});
        EXPECT_EQ(run.exit_status, 1) << jobs << run.err;
        EXPECT_EQ(run.err, "") << jobs;
        const std::string report_text = without_time_lines(file_contents(report));
        if (first_report.empty()) {
            first_report = report_text;
            first_results = file_contents(results);
            first_page = without_date(file_contents(page));
            EXPECT_GT(first_results.size(), 6000u * 40);
            continue;
        }
        EXPECT_TRUE(report_text == first_report) << "report differs with --jobs " << jobs;
        EXPECT_TRUE(file_contents(results) == first_results) << "results differ with --jobs " << jobs;
        EXPECT_TRUE(without_date(file_contents(page)) == first_page) << "page differs with --jobs " << jobs;
    }
}

TEST(BatchJobs, JobsMustBeAPositiveCount) {
    for (const std::string jobs : {"0", "-1", "two", "65"}) {
        const auto run = run_program({"--jobs", jobs, "-"}, "chemical,rate,applications,koc,half_life\n");
        EXPECT_EQ(run.exit_status, 2) << jobs;
        EXPECT_TRUE(run.err.starts_with("tolvane3-batch: --jobs")) << jobs << ": " << run.err;
        EXPECT_TRUE(run.err.ends_with("(try --help)\n")) << run.err;
    }
}

}  // namespace
}  // namespace tolvane
