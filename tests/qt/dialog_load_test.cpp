// dialog_load: the dialog record built from a template of the program.
#include "qt/dialog_layer.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "app/control_ids.h"
#include "app/dialog_record.h"
#include "app/dialog_template.h"

namespace tolvane {
namespace {

// The template is looked up separately and compared with the record control by control, in the
// same order.
TEST(DialogLoad, BuildsTheRecordFromTheTemplate) {
    const DialogTemplate* main = find_template(program_templates(), IDD_MAIN);
    ASSERT_NE(main, nullptr);
    DialogRecord record;
    ASSERT_TRUE(dialog_load(IDD_MAIN, record));
    EXPECT_EQ(record.template_id, IDD_MAIN);
    // Has to stop the test on a difference, since the loop uses one index for both lists.
    ASSERT_EQ(record.controls.size(), main->controls.size());
    for (std::size_t i = 0; i < record.controls.size(); ++i) {
        EXPECT_EQ(record.controls[i].id, main->controls[i].id);
        EXPECT_EQ(record.controls[i].text, main->controls[i].text);
        EXPECT_EQ(record.controls[i].callback, nullptr);
    }
    EXPECT_EQ(find_control(record, IDC_EXIT)->kind, ControlKind::push_button);
    EXPECT_EQ(find_control(record, IDC_RESULT)->kind, ControlKind::edit);
    EXPECT_EQ(find_control(record, IDC_STATIC)->kind, ControlKind::label);
    EXPECT_EQ(record.dialog_callback, nullptr);
}

// Two ways to miss: an id that the program's table lacks, and a valid id looked up in an empty
// table.
TEST(DialogLoad, FailsForATemplateTheProgramDoesNotHave) {
    DialogRecord record;
    // A mark that no load here would set, so the check below shows that a failed load leaves the
    // record as it was.
    record.template_id = 7;
    EXPECT_FALSE(dialog_load(102, record));
    EXPECT_FALSE(dialog_load(IDD_MAIN, record, TemplateTable{}));
    EXPECT_EQ(record.template_id, 7);
    EXPECT_TRUE(record.controls.empty());
}

}  // namespace
}  // namespace tolvane
