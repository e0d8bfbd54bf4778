#include "app/dialog_resource_script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/check.h"

namespace tolvane {
namespace {

std::string style_text(std::uint32_t style) {
    char digits[11];
    std::snprintf(digits, sizeof digits, "0x%08X", static_cast<unsigned>(style));
    return digits;
}

// A resource-script string: no escape is needed for the texts a template holds.
std::string quoted(std::string_view text) {
    TOLVANE_CHECK(
        std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~' && c != '"'; }));
    return '"' + std::string(text) + '"';
}

std::string_view class_name(ControlClass control_class) {
    switch (control_class) {
        case ControlClass::button: return "Button";
        case ControlClass::edit: return "Edit";
        case ControlClass::static_text: return "Static";
    }
    TOLVANE_CHECK(false);
    return {};
}

std::string numbers(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) {
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    }
    return text;
}

}  // namespace

std::string dialog_resource_script(const DialogTemplate& t) {
    // The trailing 0 of the first line is the help id, and the font's 0, 0, 1
    // are its weight (the default), no italics and DEFAULT_CHARSET: the
    // template has no field for them because the dialog never differs there.
    std::string script = numbers({t.id}) + " DIALOGEX " + numbers({t.x, t.y, t.width, t.height, 0}) + "\n";
    script += "STYLE " + style_text(t.style) + "\n";
    script += "EXSTYLE " + style_text(t.extended_style) + "\n";
    script += "CAPTION " + quoted(t.caption) + "\n";
    script += "FONT " + numbers({t.font_point_size}) + ", " + quoted(t.font_name) + ", 0, 0, 1\n";
    script += "BEGIN\n";
    for (const TemplateControl& c : t.controls) {
        script += "    CONTROL " + quoted(c.text) + ", " + numbers({c.id}) + ", " +
                  quoted(class_name(c.control_class)) + ", " + style_text(c.style) + ", " +
                  numbers({c.x, c.y, c.width, c.height}) + "\n";
    }
    script += "END\n";
    return script;
}

}  // namespace tolvane
