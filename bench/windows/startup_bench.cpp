// Start-up to the first shown dialog: our program against a reference, each
// started with CreateProcess in alternating turns. A turn ends when the new
// process waits for input (WaitForInputIdle: it has entered its message loop
// with nothing left to do) and a visible top-level window of it exists; the
// process is then ended, outside the timed part. The programs run in a fresh
// temp folder, so that files ours may create at start-up land there.
//
//   startup_bench OURS.exe REFERENCE.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <cstddef>

#include "bench/windows/paired_timing.h"

namespace {

constexpr std::size_t pairs = 25;
constexpr double goal = 1.2;
constexpr DWORD wait_limit_ms = 60000;

struct WindowSearch {
    DWORD process_id;
    bool found;
};

BOOL CALLBACK look_for_visible_window(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<WindowSearch*>(search_address);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process_id && IsWindowVisible(window)) {
        search.found = true;
        return FALSE;
    }
    return TRUE;
}

bool shows_a_window(DWORD process_id) {
    WindowSearch search{process_id, false};
    EnumWindows(look_for_visible_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Seconds from CreateProcess to the first shown dialog; negative on failure.
double start_to_first_shown(const std::string& program, const std::string& folder) {
    std::string command_line = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = bench_support::counter_seconds();
    if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return -1.0;
    }
    bool shown = WaitForInputIdle(process.hProcess, wait_limit_ms) == 0;
    while (shown && !shows_a_window(process.dwProcessId)) {
        shown = WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT;
    }
    const double seconds = bench_support::counter_seconds() - start;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, wait_limit_ms);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shown ? seconds : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_bench OURS.exe REFERENCE.exe\n");
        return 2;
    }
    const std::string ours = argv[1];
    const std::string reference = argv[2];
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "tolvane-startup-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);

    bool failed = false;
    auto turn = [&](const std::string& program) {
        const double seconds = start_to_first_shown(program, folder);
        if (seconds < 0) {
            std::fprintf(stderr, "%s showed no dialog\n", program.c_str());
            failed = true;
        }
        return seconds;
    };
    // One start of each first, untimed: the first start of a session loads
    // what every later one finds ready.
    turn(ours);
    turn(reference);
    const bench_support::PairedTimes times = bench_support::time_in_pairs(
        pairs, [&] { return turn(ours); }, [&] { return turn(reference); });
    if (failed) return 1;

    std::printf(
        "start-up to the first shown dialog: ratio %.2f (goal at most %.1f); "
        "ours %.1f ms, reference %.1f ms; %zu pairs\n",
        times.ratio, goal, times.ours_seconds * 1e3, times.reference_seconds * 1e3, pairs);
    return 0;
}
