#pragma once

#include <string>

#include "app/dialog_template.h"

namespace tolvane {

// The template as the DIALOGEX statement of a Windows resource script, from
// its first line ("101 DIALOGEX ...") to its closing END and line feed, laid
// out as win32/tolvane3.rc writes it: numbers in decimal, styles as eight
// upper-case hex digits, controls as generic CONTROL lines. The template's
// texts must be printable ASCII without a double quote, which the resource
// script then holds unchanged.
std::string dialog_resource_script(const DialogTemplate& dialog_template);

}  // namespace tolvane
