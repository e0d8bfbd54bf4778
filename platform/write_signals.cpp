/*
 * Ignores the two signals process-wide, each only where the platform defines it.
 */
#include "platform/write_signals.h"

#include <csignal>

namespace tolvane {

void keep_write_refusals_as_values() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace tolvane
