// One accepted press's file work on Windows (open, banner, run block, close,
// through report/ and platform/win32/ as the run command does it) paired with
// two floors: the same bytes in the same number of WriteFile calls on a handle
// that is already open (the goal), and the same calls with the open, seek and
// close that every press must make (an explanation: under Wine each of those
// is a round trip to the server). All append to real files in one fresh temp
// folder.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>
#include <cstddef>

#include "bench/press_file_work.h"
#include "bench/windows/paired_timing.h"

namespace {

using namespace tolvane;

constexpr std::size_t presses_per_turn = 20;
constexpr std::size_t pairs = 200;

std::string fresh_folder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "tolvane-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

HANDLE open_for_appending(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    return file;
}

void write_records(HANDLE file, const std::vector<std::string>& records) {
    for (const std::string& record : records) {
        DWORD written = 0;
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    }
}

void report(const char* floor, const bench_support::PairedTimes& times, const char* goal_text) {
    const double per_press_us = 1e6 / static_cast<double>(presses_per_turn);
    std::printf("press file work against %s: ratio %.2f%s; press %.1f us, floor %.1f us\n", floor,
                times.ratio, goal_text, times.ours_seconds * per_press_us,
                times.reference_seconds * per_press_us);
}

}  // namespace

int main() {
    const std::string folder = fresh_folder();
    const std::string sample = folder + "\\sample.txt";
    const std::string press_path = folder + "\\press.txt";
    const std::string floor_path = folder + "\\floor.txt";
    const std::string reopened_path = folder + "\\reopened.txt";
    const ScreeningResult result = compute_screening(bench_support::press_inputs);

    bench_support::accepted_press(field_text_from(sample), result);
    const std::vector<std::string> records = bench_support::records_in_file(sample);

    const FieldText press_name = field_text_from(press_path);
    auto presses = [&] {
        for (std::size_t i = 0; i < presses_per_turn; ++i) {
            bench_support::accepted_press(press_name, result);
        }
    };
    HANDLE floor = open_for_appending(floor_path);
    if (floor == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s\n", floor_path.c_str());
        return 1;
    }
    auto writes_on_open_handle = [&] {
        for (std::size_t i = 0; i < presses_per_turn; ++i) write_records(floor, records);
    };
    auto open_writes_close = [&] {
        for (std::size_t i = 0; i < presses_per_turn; ++i) {
            HANDLE file = open_for_appending(reopened_path);
            write_records(file, records);
            CloseHandle(file);
        }
    };
    auto timed = [](auto& work) { return [&work] { return bench_support::seconds_of(work); }; };

    std::printf("%zu records a press, %zu pairs of %zu presses\n", records.size(), pairs, presses_per_turn);
    report("WriteFile on an open handle",
           bench_support::time_in_pairs(pairs, timed(presses), timed(writes_on_open_handle)),
           " (goal at most 1.3)");
    CloseHandle(floor);
    report("open, seek, WriteFile, close",
           bench_support::time_in_pairs(pairs, timed(presses), timed(open_writes_close)), "");

    for (const std::string& path : {sample, press_path, floor_path, reopened_path}) {
        DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(folder.c_str());
    return 0;
}
