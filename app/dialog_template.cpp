/*
 * Holds the main dialog as constant data and answers lookups in it. The table is built on the
 * first call of program_templates; find_template picks a dialog by its id, and caption_of follows
 * the names_field links from a field back to the control that labels it. Both lookups return
 * pointers into the caller's table, or null when nothing matches.
 */
#include "app/dialog_template.h"

#include <algorithm>

#include "app/control_ids.h"
#include "app/version.h"

namespace tolvane {
namespace {

// The bits add up to 0x50010000: child 0x40000000, visible 0x10000000, tab stop 0x00010000.
constexpr std::uint32_t push_button_style = STYLE_CHILD | STYLE_VISIBLE | STYLE_TAB_STOP;
// The low bits depend on what carries them: 0x80 means horizontal scrolling in an edit, but a
// modal frame in the dialog's own style.
constexpr std::uint32_t input_field_style =
    STYLE_CHILD | STYLE_VISIBLE | STYLE_BORDER | STYLE_TAB_STOP | EDIT_AUTO_HSCROLL;
// Not read-only: the user may click into it and type; the run command overwrites it.
constexpr std::uint32_t result_field_style = STYLE_CHILD | STYLE_VISIBLE | STYLE_BORDER | EDIT_AUTO_HSCROLL;
// No tab stop, so the Tab key passes over labels.
constexpr std::uint32_t label_style = STYLE_CHILD | STYLE_VISIBLE | STYLE_GROUP;

constexpr auto button = ControlClass::button;
constexpr auto edit = ControlClass::edit;
constexpr auto label = ControlClass::static_text;

DialogTemplate main_dialog() {
    // Each control row gives id, class, text, x, y, width, height, style and names_field; a row
    // without the last value gets 0 and names no field. Moving a row changes the tab order.
    // Controls must fit into 242 by 191 units: the outermost edges are now 237 across (185 + 52)
    // and 184 down (170 + 14). The caption relies on TOLVANE_VERSION_TEXT being a string literal,
    // which joins the one before it.
    return DialogTemplate{
        .id = IDD_MAIN,
        .style = STYLE_POPUP | STYLE_VISIBLE | STYLE_CAPTION | DIALOG_MODAL_FRAME | DIALOG_SET_FONT,
        .extended_style = EXTENDED_APP_WINDOW,
        .x = 40,
        .y = 40,
        .width = 242,
        .height = 191,
        .caption = "Tolvane " TOLVANE_VERSION_TEXT,
        .font_name = "MS Sans Serif",
        .font_point_size = 8,
        .controls =
            {
                {IDC_OUTPUT_BROWSE, button, "output file", 5, 5, 50, 14, push_button_style, IDC_OUTPUT_FILE},
                {IDC_OUTPUT_FILE, edit, "", 65, 5, 160, 12, input_field_style},
                {IDC_CHEMICAL, edit, "", 27, 30, 90, 12, input_field_style},
                {IDC_RATE, edit, "", 27, 48, 50, 12, input_field_style},
                {IDC_APPLICATIONS, edit, "", 27, 66, 50, 12, input_field_style},
                {IDC_KOC, edit, "", 27, 84, 50, 12, input_field_style},
                {IDC_HALF_LIFE, edit, "", 27, 102, 50, 12, input_field_style},
                {IDC_RUN, button, "run", 20, 120, 95, 24, push_button_style},
                {IDC_GUIDANCE, button, "input guidance", 185, 150, 52, 14, push_button_style},
                {IDC_EXIT, button, "exit", 185, 170, 50, 14, push_button_style},
                {IDC_STATIC, label, "application rate (lb/acre)", 92, 52, 78, 8, label_style, IDC_RATE},
                {IDC_STATIC, label, "number of applications", 92, 68, 75, 10, label_style, IDC_APPLICATIONS},
                {IDC_STATIC, label, "Koc (mL/g)", 92, 86, 50, 10, label_style, IDC_KOC},
                {IDC_STATIC, label, "soil metabolism halflife (days)", 92, 104, 105, 10, label_style,
                 IDC_HALF_LIFE},
                {IDC_STATIC, label, "chemical name", 127, 32, 70, 10, label_style, IDC_CHEMICAL},
                {IDC_STATIC, label, "Groundwater Concentration (ppb)", 25, 150, 120, 10, label_style,
                 IDC_RESULT},
                {IDC_RESULT, edit, "", 45, 165, 65, 15, result_field_style},
            },
    };
}

}  // namespace

const TemplateTable& program_templates() {
    // Lives until the program ends, so pointers found in it stay valid.
    static const TemplateTable table{main_dialog()};
    return table;
}

const DialogTemplate* find_template(const TemplateTable& table, int id) {
    const auto it =
        std::find_if(table.begin(), table.end(), [id](const DialogTemplate& t) { return t.id == id; });
    return it == table.end() ? nullptr : &*it;
}

const TemplateControl* caption_of(const DialogTemplate& dialog_template, int field_id) {
    const auto& controls = dialog_template.controls;
    // Labels share the id IDC_STATIC, so they can be told apart only by the field they name:
    // IDC_RATE leads to "application rate (lb/acre)". Pass a real field id, since 0 is what
    // controls naming no field hold.
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [field_id](const TemplateControl& c) { return c.names_field == field_id; });
    return it == controls.end() ? nullptr : &*it;
}

}  // namespace tolvane
