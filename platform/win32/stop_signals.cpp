#include "platform/stop_signals.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>

namespace tolvane {

namespace {

volatile LONG received = 0;

BOOL WINAPI note_stop(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    ::InterlockedCompareExchange(&received, SIGINT, 0);
    return TRUE;
}

}  // namespace

void catch_stop_signals() { ::SetConsoleCtrlHandler(note_stop, TRUE); }

// Windows calls the handler on a thread of its own: no thread of ours gets them.
void leave_stop_signals_to_other_threads() {}

int stop_signal_received() { return static_cast<int>(received); }

std::string stop_signal_name(int signal_number) {
    return signal_number == SIGINT ? "SIGINT" : "signal " + std::to_string(signal_number);
}

}  // namespace tolvane
