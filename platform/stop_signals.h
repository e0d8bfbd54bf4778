#pragma once

#include <string>

namespace tolvane {

// The requests to stop that a command-line run honours at its next safe
// point instead of dying where it stands: SIGINT (Ctrl+C), SIGTERM and
// SIGHUP on POSIX, Ctrl+C and Ctrl+Break on Windows (told as SIGINT).

// From now on such a request is only noted. A read that waits for input
// is cut short by it (it ends like the end of the input).
void catch_stop_signals();

// Keeps the stop requests off the calling thread, a helper thread of a run:
// they reach the run's first thread, whose waiting read they cut short. The
// run looks for them between rows, and a helper that reads input that may
// wait looks for them while it waits (wait_for_input in streams.h).
void leave_stop_signals_to_other_threads();

// The number of the first stop signal received since catch_stop_signals,
// 0 when none.
int stop_signal_received();

// "SIGINT", "SIGTERM", "SIGHUP".
std::string stop_signal_name(int signal_number);

}  // namespace tolvane
