// One accepted press's file work (open, banner, run block, close) against the
// floor: the same bytes in the same number of write calls on a descriptor
// that is already open. Both append to real files in the same temp folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/file_records.h"
#include "report/report_writer.h"

namespace {

using namespace tolvane;

const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};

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

void accepted_press(const FieldText& name, const ScreeningResult& result) {
    TextRecordFile report;
    open_append(report, report_unit, name);
    write_banner(report);
    write_run_block(report, field_text_from("compound A"), inputs, result);
    close_file(report_unit);
}

// The records of one press, each with its line end, as the press writes them.
std::vector<std::string> records_of_one_press() {
    const std::string path = bench_dir().path + "/sample.txt";
    std::filesystem::remove(path);
    accepted_press(field_text_from(path), compute_screening(inputs));
    return records_in_file(path);
}

void BM_AcceptedPress(benchmark::State& state) {
    const std::string path = bench_dir().path + "/press.txt";
    const FieldText name = field_text_from(path);
    const ScreeningResult result = compute_screening(inputs);
    for (auto _ : state) accepted_press(name, result);
    state.SetLabel("20 records");
}
BENCHMARK(BM_AcceptedPress);

void BM_FloorSameWritesOnOpenDescriptor(benchmark::State& state) {
    const std::vector<std::string> records = records_of_one_press();
    const std::string path = bench_dir().path + "/floor.txt";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ::lseek(fd, 0, SEEK_END);
    for (auto _ : state) {
        for (const std::string& record : records) {
            benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
        }
    }
    ::close(fd);
    state.SetLabel(std::to_string(records.size()) + " records");
}
BENCHMARK(BM_FloorSameWritesOnOpenDescriptor);

// Not a goal, an explanation: the system calls that a press needs around its
// writes (open or create, the sharing lock, the seek to the end, the close).
void BM_OpenLockSeekCloseOnly(benchmark::State& state) {
    const std::string path = bench_dir().path + "/open-only.txt";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct flock whole_file {};
        whole_file.l_type = F_WRLCK;
        whole_file.l_whence = SEEK_SET;
        benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLK, &whole_file));
        benchmark::DoNotOptimize(::lseek(fd, 0, SEEK_END));
        ::close(fd);
    }
}
BENCHMARK(BM_OpenLockSeekCloseOnly);

}  // namespace

BENCHMARK_MAIN();
