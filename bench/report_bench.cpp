// One accepted press's file work (open, banner, run block, close) against two
// floors, each run paired with the press: the same bytes in the same number of
// write calls with the open, lock, seek and close that every press must make,
// and the same writes on a descriptor that is already open. All append to
// real files in the same temp folder.
//
// And the run block's bytes for a table's rows, without the disk: rendered
// into a reused string, and through a report file that holds them, each
// against copying the same bytes into a reused string (memcpy).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <cstddef>

#include "bench/file_records.h"
#include "bench/paired_ratio.h"
#include "bench/press_file_work.h"
#include "report/report_writer.h"
#include "report/run_block.h"
#include "input/field_text.h"
#include "model/screening.h"

namespace {

using namespace tolvane;

using bench_support::accepted_press;
const ScreeningInputs& inputs = bench_support::press_inputs;

struct BenchDir {
    BenchDir() {
        char pattern[] = "/tmp/tolvane-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
    std::string path;
};

BenchDir& bench_dir() {
    static BenchDir dir;
    return dir;
}

// The records of one press, each with its line end, as the press writes them.
std::vector<std::string> records_of_one_press() {
    const std::string path = bench_dir().path + "/sample.txt";
    std::filesystem::remove(path);
    accepted_press(field_text_from(path), compute_screening(inputs));
    return bench_support::records_in_file(path);
}

constexpr std::size_t presses_per_batch = 20;

// Ours and a floor in alternating batches of presses (bench/paired_ratio.h);
// `ratio` is ours / floor.
void BM_PressAgainstOpenLockWritesClose(benchmark::State& state) {
    const std::vector<std::string> records = records_of_one_press();
    const FieldText name = field_text_from(bench_dir().path + "/press.txt");
    const std::string floor_path = bench_dir().path + "/floor.txt";
    const ScreeningResult result = compute_screening(inputs);
    bench_support::run_paired(
        state, presses_per_batch,
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) accepted_press(name, result);
        },
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) {
                append_records_as_a_press_must(floor_path, records);
            }
        });
    state.SetLabel(std::to_string(records.size()) + " records; floor opens, locks, seeks, closes");
}
BENCHMARK(BM_PressAgainstOpenLockWritesClose);

void BM_PressAgainstWritesOnOpenDescriptor(benchmark::State& state) {
    const std::vector<std::string> records = records_of_one_press();
    const FieldText name = field_text_from(bench_dir().path + "/press.txt");
    const std::string floor_path = bench_dir().path + "/floor-open.txt";
    const int fd = ::open(floor_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    const ScreeningResult result = compute_screening(inputs);
    bench_support::run_paired(
        state, presses_per_batch,
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) accepted_press(name, result);
        },
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) write_records(fd, records);
        });
    ::close(fd);
    state.SetLabel(std::to_string(records.size()) + " records; floor writes on an open descriptor");
}
BENCHMARK(BM_PressAgainstWritesOnOpenDescriptor);

// Not a goal, an explanation: the system calls that a press needs around its
// writes (open or create, the sharing lock, the seek to the end, the close).
void BM_OpenLockSeekCloseOnly(benchmark::State& state) {
    const std::string path = bench_dir().path + "/open-only.txt";
    for (auto _ : state) append_records_as_a_press_must(path, {});
}
BENCHMARK(BM_OpenLockSeekCloseOnly);

// The rows of a table: names of a few to a hundred characters, values of
// every size that the fields show, a tenth of the Koc values beyond the
// regression.
struct Row {
    FieldText chemical;
    ScreeningInputs inputs;
    ScreeningResult result;
};

std::vector<Row> table_rows() {
    std::mt19937 random(11);
    const auto between = [&random](float low, float high) {
        return low * std::pow(high / low, std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
    };
    std::vector<Row> rows;
    for (int i = 0; i < 256; ++i) {
        const std::string name = "compound " + std::to_string(i) + std::string(random() % 90, 'x');
        const ScreeningInputs row_inputs{between(0.01f, 20.0f), static_cast<float>(1 + random() % 6),
                                         between(1.0f, 100000.0f), between(1.0f, 5000.0f)};
        ScreeningResult result = compute_screening(row_inputs);
        result.koc_out_of_range = random() % 10 == 0;
        rows.push_back({field_text_from(name), row_inputs, result});
    }
    return rows;
}

const LocalTime row_time{2026, 12, 17, 9, 7, 5};

std::string rendered(const std::vector<Row>& rows) {
    std::string blocks;
    for (const Row& row : rows) append_run_block(blocks, row_time, row.chemical, row.inputs, row.result);
    return blocks;
}

// The reference of both: the same bytes, block by block, copied into a
// reused string.
auto copying_the_same_bytes(const std::vector<Row>& rows, std::string& out) {
    std::vector<std::string> blocks;
    for (const Row& row : rows) blocks.push_back(rendered({row}));
    return [blocks = std::move(blocks), &out] {
        out.clear();
        for (const std::string& block : blocks) out.append(block);
        benchmark::DoNotOptimize(out.data());
    };
}

void BM_RunBlocksRenderedAgainstMemcpy(benchmark::State& state) {
    const std::vector<Row> rows = table_rows();
    std::string ours_out, reference_out;
    ours_out.reserve(rows.size() * max_run_block_size);
    reference_out.reserve(rows.size() * max_run_block_size);
    bench_support::run_paired(
        state, rows.size(),
        [&] {
            ours_out.clear();
            for (const Row& row : rows)
                append_run_block(ours_out, row_time, row.chemical, row.inputs, row.result);
            benchmark::DoNotOptimize(ours_out.data());
        },
        copying_the_same_bytes(rows, reference_out));
    state.SetLabel(std::to_string(rendered(rows).size() / rows.size()) + " bytes a block; reference memcpy");
}
BENCHMARK(BM_RunBlocksRenderedAgainstMemcpy);

// write_run_block as a press calls it, into a report that holds its records
// (taken back after each batch, so that no byte reaches the disk).
void BM_RunBlocksHeldByTheReportAgainstMemcpy(benchmark::State& state) {
    const std::vector<Row> rows = table_rows();
    TextRecordFile report;
    const FieldText name = field_text_from(bench_dir().path + "/held.txt");
    if (report.open_append(report_unit, name) || report.hold_records_in_blocks(std::size_t{1} << 30))
        std::abort();
    std::string reference_out;
    reference_out.reserve(rows.size() * max_run_block_size);
    bench_support::run_paired(
        state, rows.size(),
        [&] {
            const GroupStart start = report.mark();
            for (const Row& row : rows) {
                if (write_run_block(report, row_time, row.chemical, row.inputs, row.result)) std::abort();
            }
            report.cut_back_to(start);
        },
        copying_the_same_bytes(rows, reference_out));
    state.SetLabel("reference memcpy");
}
BENCHMARK(BM_RunBlocksHeldByTheReportAgainstMemcpy);

}  // namespace

BENCHMARK_MAIN();
