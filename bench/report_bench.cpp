// One accepted press's file work (open, banner, run block, close) against two
// floors, each run paired with the press: the same bytes in the same number of
// write calls with the open, lock, seek and close that every press must make,
// and the same writes on a descriptor that is already open. All append to
// real files in the same temp folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>
#include <cstddef>

#include "bench/file_records.h"
#include "bench/paired_ratio.h"
#include "bench/press_file_work.h"
#include "report/report_writer.h"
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

}  // namespace

BENCHMARK_MAIN();
