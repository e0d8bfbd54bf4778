#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvane {

// Style bits of templates and controls.
inline constexpr std::uint32_t STYLE_POPUP = 0x80000000;
inline constexpr std::uint32_t STYLE_CHILD = 0x40000000;
inline constexpr std::uint32_t STYLE_VISIBLE = 0x10000000;
inline constexpr std::uint32_t STYLE_CAPTION = 0x00C00000;  // border and dialog frame
inline constexpr std::uint32_t STYLE_BORDER = 0x00800000;
inline constexpr std::uint32_t STYLE_GROUP = 0x00020000;  // starts a group of controls
inline constexpr std::uint32_t STYLE_TAB_STOP = 0x00010000;
inline constexpr std::uint32_t DIALOG_MODAL_FRAME = 0x00000080;
inline constexpr std::uint32_t DIALOG_SET_FONT = 0x00000040;
inline constexpr std::uint32_t EDIT_AUTO_HSCROLL = 0x00000080;
inline constexpr std::uint32_t EXTENDED_APP_WINDOW = 0x00040000;  // its own taskbar entry

enum class ControlClass { button, edit, static_text };

// One control of a template; position and size in dialog units.
struct TemplateControl {
    int id = 0;
    ControlClass control_class = ControlClass::static_text;
    std::string_view text;  // Windows-1252
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    // The field this control names on screen (a label, or a button beside its
    // field); assistive technology announces the field by this control's text.
    int names_field = 0;
};

// A dialog template among the program's resources. Position and size are in
// dialog units; the controls are in template order, which is the tab order.
struct DialogTemplate {
    int id = 0;
    std::uint32_t style = 0;
    std::uint32_t extended_style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string_view caption;
    std::string_view font_name;
    int font_point_size = 0;
    std::vector<TemplateControl> controls;
};

// The dialog templates a program carries.
using TemplateTable = std::vector<DialogTemplate>;

// This program's templates: the main dialog, 101. The one definition of the
// dialog: the Qt program builds its window from it, and the Windows
// program's resource script (win32/tolvane3.rc) is checked against it.
const TemplateTable& program_templates();

const DialogTemplate* find_template(const TemplateTable& table, int id);

// The control that names field `field_id` on screen, or null.
const TemplateControl* caption_of(const DialogTemplate& dialog_template, int field_id);

}  // namespace tolvane
