#pragma once

namespace tolvane::bench {

// Ends the process right after the first window has been painted and handed
// to the screen, printing "first-show-ns <monotonic clock in ns>" on
// standard output. Installed on the application object; only the start-up
// benchmark's programs carry it.
void install_first_show_probe();

}  // namespace tolvane::bench
