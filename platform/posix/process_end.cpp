/*
 * Writes straight to the standard error descriptor and ends the process through _exit, which
 * leaves stdio buffers unflushed.
 */
#include "platform/process_end.h"

#include <unistd.h>
#include <cstddef>

namespace tolvane {

void write_to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n <= 0) return;  // nowhere left to tell it
        // A write may take only part of the text; the next turn sends the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void end_process(std::uint32_t exit_code) { _exit(static_cast<int>(exit_code)); }

}  // namespace tolvane
