#pragma once

namespace tolvane {

// How the program's first window is to be shown, as the desktop asked for it.
enum class ShowCommand { normal, minimized };

}  // namespace tolvane
