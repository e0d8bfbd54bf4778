/*
 * Writes messages straight to the Win32 error handle and ends the process with a given exit code.
 */
#include "platform/process_end.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <cstdint>
#include <string_view>

namespace tolvane {

void write_to_standard_error(std::string_view text) {
    const HANDLE error_output = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error_output == nullptr || error_output == INVALID_HANDLE_VALUE) return;
    // WriteFile may take only part of the text, so the loop sends the rest until none is left.
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(error_output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0) {
            return;  // nowhere left to tell it
        }
        text.remove_prefix(written);
    }
}

void end_process(std::uint32_t exit_code) { ::ExitProcess(exit_code); }

}  // namespace tolvane
