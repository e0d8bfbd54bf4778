#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane {

// What the fatal path needs of the operating system, one source per platform.

// Writes `text` to the process's standard error as far as it can; a closed or
// broken standard error loses it quietly.
void write_to_standard_error(std::string_view text);

// Ends the process at once with `exit_code`, without running static
// destructors. POSIX keeps only the low eight bits of the code; Windows keeps
// all 32.
[[noreturn]] void end_process(std::uint32_t exit_code);

}  // namespace tolvane
