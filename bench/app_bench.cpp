// One accepted press of "run" through the dialog record (fields read, four
// numbers parsed, model, banner and run block appended to a real file, trace
// record, result text), against the floor: the same bytes written with the
// same number of write calls on descriptors that are already open.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/run_command.h"
#include "bench/file_records.h"

namespace {

using namespace tolvane;
namespace fs = std::filesystem;

struct BenchDir {
    fs::path dir = fs::temp_directory_path() / ("tolvane_app_bench_" + std::to_string(getpid()));
    BenchDir() {
        fs::create_directories(dir);
        fs::current_path(dir);
        unsetenv("FORT24");
    }
    ~BenchDir() {
        close_file(run_trace_unit);
        fs::remove_all(dir);
    }
};

DialogRecord filled_record() {
    DialogRecord record;
    record.template_id = IDD_MAIN;
    const std::pair<int, const char*> fields[] = {
        {IDC_OUTPUT_FILE, "bench_report.txt"}, {IDC_CHEMICAL, "compound A"}, {IDC_RATE, "1.5"},
        {IDC_APPLICATIONS, "2"}, {IDC_KOC, "250"}, {IDC_HALF_LIFE, "45.5"}, {IDC_RESULT, ""}};
    for (const auto& [id, text] : fields) {
        record.controls.push_back({id, ControlKind::edit, text, nullptr});
    }
    return record;
}

// Each press writes the banner too (the last banner's name is forgotten), so
// every iteration does the full file work of a first press.
void press(RunCommandState& state, DialogRecord& record) {
    state.last_report_path = FieldText{};
    run_command(state, record);
}

void BM_AcceptedPress(benchmark::State& bench) {
    BenchDir dir;
    RunCommandState state;
    DialogRecord record = filled_record();
    for (auto _ : bench) {
        press(state, record);
        benchmark::DoNotOptimize(record.controls.back().text.data());
    }
}
BENCHMARK(BM_AcceptedPress);

void BM_FloorSameWritesOnOpenDescriptors(benchmark::State& bench) {
    BenchDir dir;
    {
        RunCommandState state;
        DialogRecord record = filled_record();
        press(state, record);
        close_file(run_trace_unit);
    }
    const std::vector<std::string> report = records_in_file("bench_report.txt");
    const std::vector<std::string> trace = records_in_file("fort.24");
    const int report_fd = ::open("floor_report.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int trace_fd = ::open("floor_trace.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (auto _ : bench) {
        for (const std::string& r : trace) benchmark::DoNotOptimize(::write(trace_fd, r.data(), r.size()));
        for (const std::string& r : report) benchmark::DoNotOptimize(::write(report_fd, r.data(), r.size()));
    }
    ::close(report_fd);
    ::close(trace_fd);
}
BENCHMARK(BM_FloorSameWritesOnOpenDescriptors);

}  // namespace

BENCHMARK_MAIN();
