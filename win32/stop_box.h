#pragma once

#include <string_view>

namespace tolvane {

// The fatal-error box of the Windows program: no owner window, the stop icon,
// task-modal and brought to the foreground. Returns when the user dismisses
// it. A FatalErrorPresenter (platform/fatal_error.h).
void present_in_stop_box(std::string_view caption, std::string_view message);

}  // namespace tolvane
