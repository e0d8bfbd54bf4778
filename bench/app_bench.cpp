// One accepted press of "run" through the dialog record (fields read, four
// numbers parsed, model, banner and run block appended to a real file, trace
// record, result text), paired with a floor: the same bytes written with the
// same number of write calls, with and without the report's open, lock, seek
// and close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <chrono>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/control_ids.h"
#include "app/run_command.h"
#include "bench/file_records.h"
#include "bench/paired_ratio.h"
#include "app/dialog_record.h"
#include "bench/press_file_work.h"
#include "input/field_text.h"
#include "report/text_record_file.h"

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
    ~BenchDir() { fs::remove_all(dir); }
};

DialogRecord filled_record() {
    DialogRecord record;
    record.template_id = IDD_MAIN;
    const std::pair<int, const char*> fields[] = {{IDC_OUTPUT_FILE, "bench_report.txt"},
                                                  {IDC_CHEMICAL, "compound A"},
                                                  {IDC_RATE, "1.5"},
                                                  {IDC_APPLICATIONS, "2"},
                                                  {IDC_KOC, "250"},
                                                  {IDC_HALF_LIFE, "45.5"},
                                                  {IDC_RESULT, ""}};
    for (const auto& [id, text] : fields) {
        record.controls.push_back({id, ControlKind::edit, text, nullptr});
    }
    return record;
}

// Each press writes the banner too (the last banner's name is forgotten), so
// every iteration does the full file work of a first press.
void press(RunCommandState& state, DialogRecord& record) {
    state.last_report_path = FieldText{};
    if (run_command(state, record)) std::abort();  // a refused press measures nothing
}

constexpr std::size_t presses_per_batch = 20;

// The records one press writes to the report and to the trace.
struct PressRecords {
    std::vector<std::string> report;
    std::vector<std::string> trace;
};

PressRecords records_of_one_press() {
    RunCommandState state;
    DialogRecord record = filled_record();
    press(state, record);
    if (state.files.close_all()) std::abort();
    PressRecords records{bench_support::records_in_file("bench_report.txt"),
                         bench_support::records_in_file("fort.24")};
    fs::remove("bench_report.txt");
    return records;
}

// A press and a floor in alternating batches (bench/paired_ratio.h); `ratio`
// is press / floor. The floor writes the same records with the same calls: the
// trace on a descriptor held open (as the trace stays open), the report
// either with the open, lock, seek and close that every press must make, or
// on a descriptor that is already open.
void paired_press(benchmark::State& bench, bool floor_opens_the_report) {
    BenchDir dir;
    const PressRecords records = records_of_one_press();
    RunCommandState state;
    DialogRecord record = filled_record();
    const int trace_fd = ::open("floor_trace.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int report_fd = ::open("floor_open.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bench_support::run_paired(
        bench, presses_per_batch,
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) press(state, record);
            benchmark::DoNotOptimize(record.controls.back().text.data());
        },
        [&] {
            for (std::size_t i = 0; i < presses_per_batch; ++i) {
                write_records(trace_fd, records.trace);
                if (floor_opens_the_report) {
                    append_records_as_a_press_must("floor_report.txt", records.report);
                } else {
                    write_records(report_fd, records.report);
                }
            }
        });
    ::close(report_fd);
    ::close(trace_fd);
}

void BM_PressAgainstOpenLockWritesClose(benchmark::State& bench) { paired_press(bench, true); }
BENCHMARK(BM_PressAgainstOpenLockWritesClose);

void BM_PressAgainstWritesOnOpenDescriptors(benchmark::State& bench) { paired_press(bench, false); }
BENCHMARK(BM_PressAgainstWritesOnOpenDescriptors);

}  // namespace

BENCHMARK_MAIN();
