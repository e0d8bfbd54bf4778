#include "ui/program_entry.h"

#include "app/control_ids.h"
#include "app/program_files.h"
#include "app/run_command.h"
#include "platform/qt/message_box.h"
#include "platform/qt/message_loop.h"
#include "ui/dialog_layer.h"
#include "ui/guidance.h"
#include "ui/output_chooser.h"
#include "app/output_chooser_state.h"

namespace tolvane {
namespace {

// Shown with no owner; a dialog already on the screen stays there until the
// program ends.
int fail_start_up() {
    message_box(start_up_failure_text, start_up_failure_caption);
    return 0;
}

}  // namespace

void on_dialog_event(DialogRecord&, int, int kind) {
    if (kind == DESTROYED) {
        post_quit_message(0);
    }
}

int run_program(ShowCommand show_command, const TemplateTable& templates) {
    DialogRecord record;
    if (!dialog_load(IDD_MAIN, record, templates)) {
        return fail_start_up();
    }
    dialog_set_callback(record, IDD_MAIN, on_dialog_event);
    dialog_set_callback(record, IDC_RUN, on_run);
    dialog_set_callback(record, IDC_GUIDANCE, on_guidance);
    dialog_set_callback(record, IDC_OUTPUT_BROWSE, on_output_browse);
    dialog_show_modeless(record, show_command, templates);
    if (!dialog_set_text(record, IDC_OUTPUT_FILE, default_output_name)) {
        return fail_start_up();
    }

    const int exit_value = run_message_loop(dialog_pretranslate);

    dialog_release(record);
    close_program_files();  // the run trace stays open until the program ends
    return exit_value;
}

}  // namespace tolvane
