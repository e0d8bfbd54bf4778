#pragma once

#include <string_view>

namespace tolvane {

// A box with `text` (Windows-1252), `caption` and an OK button only. It has no
// owner: every other window of the program stays usable while it is open.
// Returns when the user dismisses it.
void message_box(std::string_view text, std::string_view caption);

// The box that reports a fatal error just before the program ends: a stop
// icon, an OK button, brought to the front and modal to the whole program so
// that nothing else runs before the user has read it. Texts are UTF-8.
void fatal_error_box(std::string_view caption, std::string_view message);

}  // namespace tolvane
