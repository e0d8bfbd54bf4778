#pragma once

namespace tolvane {

// For the start-up benchmark only: when the environment variable
// TOLVANE_BENCH_FIRST_SHOW is set, the first window painted ends the process
// right after its paint, printing "first-show-ns <monotonic clock in ns>" on
// standard output. Without the variable nothing is installed.
void install_first_show_probe_if_requested();

}  // namespace tolvane
