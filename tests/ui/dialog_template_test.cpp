/*
 * Pins the main dialog's template to a literal table and checks that loading it gives a matching
 * record. The same table serves the template test and the load test, so a deliberate change to the
 * dialog is entered here once. The load tests also fix what a fresh record holds before callbacks
 * are bound, and that a failed load leaves the record as it was.
 */
#include "ui/dialog_template.h"

#include <gtest/gtest.h>

#include <string>
#include <cstddef>
#include <iterator>
#include <memory>

#include "app/control_ids.h"
#include "app/dialog_record.h"
#include "ui/dialog_layer.h"

namespace tolvane {
namespace {

// One row of the expected table, its members in the order in which the rows below initialise them.
struct ExpectedControl {
    int id;
    ControlClass control_class;
    const char* text;
    int x, y, width, height;
    std::uint32_t style;
    // Stays 0 for a control that captions no field. A button can be a caption too: 1013 names the
    // edit field 1014, just as the label "Koc (mL/g)" names 1008.
    int names_field = 0;  // the field whose caption it is
};

// Short names keep each table row on one line.
constexpr auto B = ControlClass::button;
constexpr auto E = ControlClass::edit;
constexpr auto L = ControlClass::static_text;

// The main dialog as it must be, in template order.
const ExpectedControl expected_controls[] = {
    {1013, B, "output file", 5, 5, 50, 14, 0x50010000, 1014},
    {1014, E, "", 65, 5, 160, 12, 0x50810080},
    {1010, E, "", 27, 30, 90, 12, 0x50810080},
    {1006, E, "", 27, 48, 50, 12, 0x50810080},
    {1007, E, "", 27, 66, 50, 12, 0x50810080},
    {1008, E, "", 27, 84, 50, 12, 0x50810080},
    {1009, E, "", 27, 102, 50, 12, 0x50810080},
    {30002, B, "run", 20, 120, 95, 24, 0x50010000},
    {1012, B, "input guidance", 185, 150, 52, 14, 0x50010000},
    {30001, B, "exit", 185, 170, 50, 14, 0x50010000},
    {-1, L, "application rate (lb/acre)", 92, 52, 78, 8, 0x50020000, 1006},
    {-1, L, "number of applications", 92, 68, 75, 10, 0x50020000, 1007},
    {-1, L, "Koc (mL/g)", 92, 86, 50, 10, 0x50020000, 1008},
    {-1, L, "soil metabolism halflife (days)", 92, 104, 105, 10, 0x50020000, 1009},
    {-1, L, "chemical name", 127, 32, 70, 10, 0x50020000, 1010},
    {-1, L, "Groundwater Concentration (ppb)", 25, 150, 120, 10, 0x50020000, 1011},
    {1011, E, "", 45, 165, 65, 15, 0x50800080},
};

TEST(MainDialogTemplate, HasTheDialogsFrameCaptionAndFont) {
    // Looks the template up by the literal number rather than by IDD_MAIN, so renumbering the
    // dialog fails here.
    const DialogTemplate* main = find_template(program_templates(), 101);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->style, 0x90C000C0u);
    EXPECT_EQ(main->extended_style, 0x00040000u);
    EXPECT_EQ((main->x), 40);
    EXPECT_EQ((main->y), 40);
    EXPECT_EQ(main->width, 242);
    EXPECT_EQ(main->height, 191);
    EXPECT_EQ(main->caption, "Tolvane 2.3");
    EXPECT_EQ(main->font_name, "MS Sans Serif");
    EXPECT_EQ(main->font_point_size, 8);
}

TEST(MainDialogTemplate, ListsEveryControlInTabOrder) {
    const DialogTemplate* main = find_template(program_templates(), IDD_MAIN);
    ASSERT_NE(main, nullptr);
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i and
    // would run past the end of the shorter table.
    ASSERT_EQ(main->controls.size(), std::size(expected_controls));
    for (std::size_t i = 0; i < main->controls.size(); ++i) {
        const TemplateControl& got = main->controls[i];
        const ExpectedControl& want = expected_controls[i];
        // Adds the 1-based position to each failure message; the id alone would not tell the
        // labels apart, since six of them share -1.
        SCOPED_TRACE("control #" + std::to_string(i + 1));
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.control_class, want.control_class);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.names_field, want.names_field);
    }
}

TEST(DialogLoad, BuildsTheRecordFromTheTemplate) {
    DialogRecord record;
    ASSERT_TRUE(dialog_load(IDD_MAIN, record));
    EXPECT_EQ(record.template_id, IDD_MAIN);
    ASSERT_EQ(record.controls.size(), std::size(expected_controls));
    for (std::size_t i = 0; i < record.controls.size(); ++i) {
        EXPECT_EQ(record.controls[i].id, expected_controls[i].id);
        EXPECT_EQ(record.controls[i].text, expected_controls[i].text);
        // Loading binds no callbacks; run_program attaches them afterwards with
        // dialog_set_callback.
        EXPECT_EQ(record.controls[i].callback, nullptr);
    }
    // The record stores a kind where the template stores a class, so one control of each sort
    // checks the translation.
    EXPECT_EQ(find_control(record, IDC_EXIT)->kind, ControlKind::push_button);
    EXPECT_EQ(find_control(record, IDC_RESULT)->kind, ControlKind::edit);
    EXPECT_EQ(find_control(record, IDC_STATIC)->kind, ControlKind::label);
    EXPECT_EQ(record.dialog_callback, nullptr);
}

TEST(DialogLoad, FailsForATemplateTheProgramDoesNotHave) {
    DialogRecord record;
    // A marker value that a load would overwrite, which shows below that neither failure touched
    // the record.
    record.template_id = 7;
    EXPECT_FALSE(dialog_load(102, record));
    // The id is a valid one here, but the table passed in is empty, so the lookup must use that
    // table and not fall back to the program's own.
    EXPECT_FALSE(dialog_load(IDD_MAIN, record, TemplateTable{}));
    EXPECT_EQ(record.template_id, 7);
    EXPECT_TRUE(record.controls.empty());
}

}  // namespace
}  // namespace tolvane
