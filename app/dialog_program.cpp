#include "app/dialog_program.h"

#include <cstdint>

#include "app/control_ids.h"
#include "app/guidance_text.h"
#include "app/program_files.h"
#include "app/run_command.h"
#include "base/check.h"

namespace tolvane {
namespace {

// What the program holds while it runs. Callbacks are plain functions: this
// is how they reach the windowing that runs them.
struct RunningProgram {
    DialogPlatform* platform = nullptr;
    // Created with the program and never reset: each chooser opens with the
    // path chosen last.
    ChooserState chooser;
};

RunningProgram* running_program = nullptr;

RunningProgram& the_running_program() {
    TOLVANE_CHECK(running_program != nullptr);
    return *running_program;
}

// Shown with no owner; a dialog already on the screen stays there until the
// program ends.
int fail_start_up(DialogPlatform& platform) {
    platform.show_box(start_up_failure_text, start_up_failure_caption);
    return 0;
}

int run_main_dialog(DialogPlatform& platform) {
    DialogRecord record;
    if (!platform.load_template(IDD_MAIN, record)) {
        return fail_start_up(platform);
    }
    dialog_set_callback(record, IDD_MAIN, on_dialog_event);
    dialog_set_callback(record, IDC_RUN, on_run);
    dialog_set_callback(record, IDC_GUIDANCE, on_guidance);
    dialog_set_callback(record, IDC_OUTPUT_BROWSE, on_output_browse);
    platform.show_modeless(record);
    if (!dialog_set_text(record, IDC_OUTPUT_FILE, default_output_name)) {
        return fail_start_up(platform);
    }

    const int exit_value = platform.run_until_quit();

    dialog_release(record);
    close_program_files();  // the run trace stays open until the program ends
    return exit_value;
}

}  // namespace

int run_dialog_program(DialogPlatform& platform) {
    TOLVANE_CHECK(running_program == nullptr);
    RunningProgram program{.platform = &platform, .chooser = {}};
    running_program = &program;
    const int exit_value = run_main_dialog(platform);
    running_program = nullptr;
    return exit_value;
}

void on_dialog_event(DialogRecord&, int, CallbackKind kind) {
    if (kind == CallbackKind::destroyed) {
        the_running_program().platform->post_quit(0);
    }
}

void on_guidance(DialogRecord&, int, CallbackKind kind) {
    if (kind != CallbackKind::clicked) {
        return;
    }
    the_running_program().platform->show_box(guidance_text, guidance_caption);
}

void on_output_browse(DialogRecord& record, int, CallbackKind kind) {
    if (kind != CallbackKind::clicked) {
        return;
    }
    RunningProgram& program = the_running_program();
    put_chosen_output_name(record, choose_output_file(*program.platform, program.chooser));
}

FieldText choose_output_file(DialogPlatform& platform, ChooserState& state) {
    SaveChooserRecord chooser{
        .filter = text_files_filter,
        .filter_index = 1,
        .file = state.file_buffer.data(),
        .max_file = static_cast<std::uint32_t>(state.file_buffer.size()),
        .title = "",
        .flags = CHOOSER_PATH_MUST_EXIST,
        .default_extension = "txt",
    };
    return chooser_result(state, platform.choose_save_file(chooser));
}

}  // namespace tolvane
