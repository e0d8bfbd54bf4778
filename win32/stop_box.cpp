/*
 * Blocks the calling thread on a system message box that shows the given error.
 */
#include "win32/stop_box.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

namespace tolvane {

void present_in_stop_box(std::string_view caption, std::string_view message) {
    // A string_view need not end in a null, which MessageBoxA requires, so both texts are copied.
    const std::string text(message);
    const std::string title(caption);
    ::MessageBoxA(nullptr, text.c_str(), title.c_str(),
                  MB_OK | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace tolvane
