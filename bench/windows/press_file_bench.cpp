// One accepted press's file work on Windows (open, banner, run block, close,
// through report/ and platform/win32/ as the run command does it) paired with
// its floor: the same bytes in the same number of WriteFile calls on a handle
// that is already open. Both append to real files in one fresh temp folder.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/press_file_work.h"
#include "bench/windows/paired_timing.h"

namespace {

using namespace tolvane;

constexpr std::size_t presses_per_turn = 20;
constexpr std::size_t pairs = 200;
constexpr double goal = 1.3;

std::string fresh_folder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "tolvane-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void write_records(HANDLE file, const std::vector<std::string>& records) {
    for (const std::string& record : records) {
        DWORD written = 0;
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    }
}

}  // namespace

int main() {
    const std::string folder = fresh_folder();
    const std::string sample = folder + "\\sample.txt";
    const std::string press_path = folder + "\\press.txt";
    const std::string floor_path = folder + "\\floor.txt";
    const ScreeningResult result = compute_screening(bench_support::press_inputs);

    bench_support::accepted_press(field_text_from(sample), result);
    const std::vector<std::string> records = bench_support::records_in_file(sample);

    const FieldText press_name = field_text_from(press_path);
    HANDLE floor = CreateFileA(floor_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (floor == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s\n", floor_path.c_str());
        return 1;
    }
    SetFilePointer(floor, 0, nullptr, FILE_END);

    auto presses = [&] {
        for (std::size_t i = 0; i < presses_per_turn; ++i) {
            bench_support::accepted_press(press_name, result);
        }
    };
    auto floor_writes = [&] {
        for (std::size_t i = 0; i < presses_per_turn; ++i) write_records(floor, records);
    };
    const bench_support::PairedTimes times = bench_support::time_in_pairs(
        pairs, [&] { return bench_support::seconds_of(presses); },
        [&] { return bench_support::seconds_of(floor_writes); });
    CloseHandle(floor);

    const double per_press_us = 1e6 / static_cast<double>(presses_per_turn);
    std::printf("press file work: ratio %.2f (goal at most %.1f); press %.1f us, "
                "WriteFile on an open handle %.1f us; %zu records, %zu pairs of %zu presses\n",
                times.ratio, goal, times.ours_seconds * per_press_us,
                times.reference_seconds * per_press_us, records.size(), pairs, presses_per_turn);

    for (const std::string& path : {sample, press_path, floor_path}) DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
