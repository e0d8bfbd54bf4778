// Start-up time to the first painted dialog and peak resident memory of
// tolvane3 (its benchmark build, which ends after the first paint), against
// a plain Qt dialog with the same 17 controls, texts, font and geometry.
// Each iteration starts both, in alternating order, and takes the ratio of
// the pair, so that a busy machine slows both sides of a ratio alike; the
// counters give the medians of the pair ratios and of each side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <map>

#include "bench/median.h"

extern char** environ;

namespace {

using bench_support::median;

struct StartUp {
    double seconds = 0;  // from spawning to the end of the first paint
    double peak_mb = 0;  // peak resident set size
};

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            env.emplace_back(*e);
        }
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

bool start_once(const char* program, StartUp& result) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    static const std::vector<std::string> env_strings = child_environment();
    std::vector<char*> env;
    for (const std::string& s : env_strings) {
        env.push_back(const_cast<char*>(s.c_str()));
    }
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const long long started = monotonic_ns();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    long long shown = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "first-show-ns %lld", &shown) != 1) {
        return false;
    }
    result.seconds = static_cast<double>(shown - started) * 1e-9;
    result.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

void BM_StartUpToFirstDialog(benchmark::State& state) {
    std::vector<double> program_s, reference_s, program_mb, reference_mb, time_ratios, memory_ratios;
    bool program_first = true;
    for (auto _ : state) {
        StartUp program;
        StartUp reference;
        const bool started =
            program_first ? start_once(TOLVANE3_PROGRAM, program) && start_once(REFERENCE_PROGRAM, reference)
                          : start_once(REFERENCE_PROGRAM, reference) && start_once(TOLVANE3_PROGRAM, program);
        if (!started) {
            state.SkipWithError("a child program did not report its first paint");
            return;
        }
        program_first = !program_first;
        state.SetIterationTime(program.seconds);
        program_s.push_back(program.seconds);
        reference_s.push_back(reference.seconds);
        program_mb.push_back(program.peak_mb);
        reference_mb.push_back(reference.peak_mb);
        time_ratios.push_back(program.seconds / reference.seconds);
        memory_ratios.push_back(program.peak_mb / reference.peak_mb);
    }
    state.counters["tolvane3_ms"] = median(program_s) * 1e3;
    state.counters["reference_ms"] = median(reference_s) * 1e3;
    state.counters["time_ratio"] = median(time_ratios);
    state.counters["tolvane3_MB"] = median(program_mb);
    state.counters["reference_MB"] = median(reference_mb);
    state.counters["memory_ratio"] = median(memory_ratios);
}
BENCHMARK(BM_StartUpToFirstDialog)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
