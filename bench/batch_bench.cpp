// The batch program end to end (read the table, screen every row, append the
// report, write the results table, both to real files) against the floor:
// the same output bytes written with a plain loop of write calls in 64 KiB
// blocks from memory. Ours and the floor alternate in one loop; the ratio is
// the median of the pair ratios. Peak memory is the maximum resident size of
// the real program run as a child on ten thousand rows and on the larger table.
//
// The million-row table is generated only with TOLVANE_BATCH_BENCH_MILLION=1
// (about 1 GB of output per run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <map>

#include "batch/batch_run.h"
#include "bench/median.h"

namespace {

using bench_support::median;

using namespace tolvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct BenchDir {
    fs::path dir = fs::temp_directory_path() / ("tolvane_batch_bench_" + std::to_string(getpid()));
    BenchDir() { fs::create_directories(dir); }
    ~BenchDir() { fs::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// Rows with varied values: some Koc beyond the regression, every hundredth
// row rejected for an empty Koc.
void generate_table(const std::string& path, long rows) {
    std::ofstream out(path, std::ios::binary);
    out << "chemical,rate,applications,koc,half_life,registrant\n";
    char line[160];
    for (long i = 1; i <= rows; ++i) {
        const int length = std::snprintf(line, sizeof line, "compound %ld,%.2f,%ld,%s,%.1f,Registrant %ld\n",
                                         i, 0.05 * (1 + i % 50), 1 + i % 4,
                                         i % 100 == 0 ? "" : std::to_string(10 + (i * 37) % 15000).c_str(),
                                         1 + static_cast<double>((i * 13) % 20000) / 10, i % 7);
        out.write(line, length);
    }
}

// Wall-clock and processor seconds of one side of a pair. On a shared,
// loaded machine the processor time is the steadier of the two.
struct Spent {
    double wall = 0;
    double cpu = 0;
};

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = cpu_seconds();
    Spent spent() const {
        return {std::chrono::duration<double>(Clock::now() - wall).count(), cpu_seconds() - cpu};
    }
};

Spent run_ours(const BenchDir& dir, const std::string& input) {
    fs::remove(dir / "report.txt");
    BatchOptions options;
    options.input = input;
    options.report = dir / "report.txt";
    options.results = dir / "results.csv";
    options.quiet = true;
    const Stopwatch watch;
    benchmark::DoNotOptimize(run_batch(options));
    return watch.spent();
}

struct MappedFile {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

MappedFile map_file(const std::string& path) {
    const int handle = ::open(path.c_str(), O_RDONLY);
    struct stat status {};
    ::fstat(handle, &status);
    MappedFile file;
    file.size = static_cast<std::size_t>(status.st_size);
    file.bytes = static_cast<const char*>(::mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, handle, 0));
    ::close(handle);
    return file;
}

void write_in_blocks(const std::string& path, const MappedFile& file) {
    constexpr std::size_t block = 64 * 1024;
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t at = 0; at < file.size; at += block) {
        benchmark::DoNotOptimize(::write(handle, file.bytes + at, std::min(block, file.size - at)));
    }
    ::close(handle);
}

Spent run_floor(const BenchDir& dir, const MappedFile& report, const MappedFile& results) {
    const Stopwatch watch;
    write_in_blocks(dir / "floor_report.txt", report);
    write_in_blocks(dir / "floor_results.csv", results);
    return watch.spent();
}

void BM_BatchEndToEndAgainstBlockWrites(benchmark::State& bench) {
    const long rows = bench.range(0);
    const int pairs = rows >= 1000000 ? 3 : rows >= 100000 ? 7 : 21;
    BenchDir dir;
    const std::string input = dir / "table.csv";
    generate_table(input, rows);
    run_ours(dir, input);  // warm the caches and make the bytes the floor writes
    fs::copy_file(dir / "report.txt", dir / "report_bytes.txt");
    fs::copy_file(dir / "results.csv", dir / "results_bytes.csv");
    const MappedFile report = map_file(dir / "report_bytes.txt");
    const MappedFile results = map_file(dir / "results_bytes.csv");
    std::vector<double> wall_ratios, cpu_ratios, ours_times, floor_times;
    for (auto _ : bench) {
        for (int pair = 0; pair < pairs; ++pair) {
            const Spent ours = run_ours(dir, input);
            const Spent floor = run_floor(dir, report, results);
            ours_times.push_back(ours.wall);
            floor_times.push_back(floor.wall);
            wall_ratios.push_back(ours.wall / floor.wall);
            cpu_ratios.push_back(ours.cpu / std::max(floor.cpu, 1e-6));
        }
    }
    bench.counters["ratio_wall"] = median(wall_ratios);
    bench.counters["ratio_cpu"] = median(cpu_ratios);
    bench.counters["rows_per_s"] = static_cast<double>(rows) / median(ours_times);
    bench.counters["ours_s"] = median(ours_times);
    bench.counters["floor_s"] = median(floor_times);
    bench.counters["output_MB"] = static_cast<double>(report.size + results.size) / 1e6;
    ::munmap(const_cast<char*>(report.bytes), report.size);
    ::munmap(const_cast<char*>(results.bytes), results.size);
}

// Peak resident size of the real program, run as a child, in KiB.
long child_peak_kib(const BenchDir& dir, const std::string& input) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string report = dir / "child_report.txt";
        const std::string results = dir / "child_results.csv";
        ::execl(TOLVANE_BATCH_PROGRAM, TOLVANE_BATCH_PROGRAM, "--quiet", "--report", report.c_str(),
                "--results", results.c_str(), input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_PeakMemoryFlatInRows(benchmark::State& bench) {
    const long rows = bench.range(0);
    BenchDir dir;
    generate_table(dir / "small.csv", 10000);
    generate_table(dir / "large.csv", rows);
    long small = 0, large = 0;
    for (auto _ : bench) {
        small = child_peak_kib(dir, dir / "small.csv");
        large = child_peak_kib(dir, dir / "large.csv");
    }
    bench.counters["peak_KiB_10k_rows"] = static_cast<double>(small);
    bench.counters["peak_KiB_large"] = static_cast<double>(large);
    bench.counters["large_over_10k"] = static_cast<double>(large) / static_cast<double>(small);
}

long largest_rows() { return std::getenv("TOLVANE_BATCH_BENCH_MILLION") != nullptr ? 1000000 : 100000; }

BENCHMARK(BM_BatchEndToEndAgainstBlockWrites)
    ->Arg(10000)
    ->Arg(largest_rows())
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryFlatInRows)->Arg(largest_rows())->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
