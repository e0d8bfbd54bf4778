// The batch program end to end, as a user runs it (the real executable reads
// a generated table, screens every row, appends the report and writes the
// results table, both to real files), against the floor of writing those
// bytes: `dd bs=64K` copying the program's own output files, which the page
// cache holds warm, to new files on the same file system. Ours and dd
// alternate in one loop, which side goes first alternating too; the ratios
// are the medians of the pair ratios, of wall-clock time and of processor
// time (user + system of the children, the steadier of the two on a shared
// machine). Rows per second are of our median wall-clock time; peak memory is
// the largest resident size of our runs (from the child's rusage), to be the
// same for ten thousand rows as for a million. The program runs with its
// default threads (one per processor), and for a million rows also with one
// (--jobs 1), to show what the other processors add.
//
// Every run writes new files: the outputs of the run before are removed
// outside the timing, so neither side pays for dropping the last run's pages
// or for a file system's special handling of files truncated and rewritten.
// Before each run the dirty pages of the runs before go to the disk
// (sync(2)), outside the timing too: both sides write into the page cache
// alone, and neither pays for the other's writeback running beside it (a
// pair writes 1.7 GB at a million rows, past the kernel's threshold for
// writing back in the background).
//
// A million rows write about 840 MB per side and run; the folder (under the
// temporary folder) holds about 1.8 GB while it runs and is removed after.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_table.h"
#include "bench/median.h"

namespace {

using bench_support::median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct BenchDir {
    fs::path dir = fs::temp_directory_path() / ("tolvane_batch_bench_" + std::to_string(getpid()));
    BenchDir() { fs::create_directories(dir); }
    ~BenchDir() { fs::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

void generate_table(const std::string& path, long rows) {
    std::ofstream out(path, std::ios::binary);
    bench_support::write_generated_table(out, rows);
}

// What one side of a pair spent: wall-clock seconds from the start of the
// first child to the end of the last, their processor seconds, and the
// largest resident size among them.
struct Spent {
    double wall = 0;
    double cpu = 0;
    long peak_kib = 0;
};

double seconds_of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs each command line as a child, one after the other, and waits for it.
Spent run_children(const std::vector<std::vector<std::string>>& commands) {
    ::sync();
    Spent spent;
    const auto start = Clock::now();
    for (const std::vector<std::string>& command : commands) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        }
        spent.cpu += seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
        spent.peak_kib = std::max(spent.peak_kib, usage.ru_maxrss);
    }
    spent.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return spent;
}

struct Files {
    std::string table, report, results, report_copy, results_copy;
};

// `jobs` 0: the program's default, a thread per processor.
Spent run_ours(const Files& files, long jobs) {
    fs::remove(files.report);
    fs::remove(files.results);
    std::vector<std::string> command{TOLVANE_BATCH_PROGRAM, "--quiet",     "--report", files.report,
                                     "--results",           files.results, files.table};
    if (jobs > 0) command.insert(command.begin() + 1, {"--jobs", std::to_string(jobs)});
    return run_children({command});
}

// The program's own output files, copied in 64 KiB blocks from the page cache.
Spent run_dd(const Files& files) {
    fs::remove(files.report_copy);
    fs::remove(files.results_copy);
    return run_children({{"dd", "if=" + files.report, "of=" + files.report_copy, "bs=64K", "status=none"},
                         {"dd", "if=" + files.results, "of=" + files.results_copy, "bs=64K", "status=none"}});
}

void BM_BatchEndToEndAgainstDd(benchmark::State& bench) {
    const long rows = bench.range(0);
    const long jobs = bench.range(1);
    const int pairs = rows >= 1000000 ? 5 : rows >= 100000 ? 9 : 21;
    BenchDir dir;
    const Files files{dir / "table.csv", dir / "report.txt", dir / "results.csv", dir / "dd_report.txt",
                      dir / "dd_results.csv"};
    generate_table(files.table, rows);
    // Warm-up: the table and dd in the page cache, and the bytes dd copies.
    // Every run of ours writes the same bytes apart from the time lines.
    run_ours(files, jobs);
    run_dd(files);
    std::vector<double> wall_ratios, cpu_ratios, ours_wall, dd_wall;
    long peak_kib = 0;
    bool ours_first = true;
    for (auto _ : bench) {
        for (int pair = 0; pair < pairs; ++pair, ours_first = !ours_first) {
            Spent ours, dd;
            if (ours_first) {
                ours = run_ours(files, jobs);
                dd = run_dd(files);
            } else {
                dd = run_dd(files);
                ours = run_ours(files, jobs);
            }
            wall_ratios.push_back(ours.wall / dd.wall);
            cpu_ratios.push_back(ours.cpu / std::max(dd.cpu, 1e-6));
            ours_wall.push_back(ours.wall);
            dd_wall.push_back(dd.wall);
            peak_kib = std::max(peak_kib, ours.peak_kib);
        }
    }
    bench.counters["ratio_wall"] = median(wall_ratios);
    bench.counters["ratio_cpu"] = median(cpu_ratios);
    bench.counters["rows_per_s"] = static_cast<double>(rows) / median(ours_wall);
    bench.counters["ours_s"] = median(ours_wall);
    bench.counters["dd_s"] = median(dd_wall);
    bench.counters["peak_KiB"] = static_cast<double>(peak_kib);
    bench.counters["output_MB"] =
        static_cast<double>(fs::file_size(files.report) + fs::file_size(files.results)) / 1e6;
}

// Second argument: --jobs, 0 for the default (every processor).
BENCHMARK(BM_BatchEndToEndAgainstDd)
    ->ArgNames({"rows", "jobs"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
