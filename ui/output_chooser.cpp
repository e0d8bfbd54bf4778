/*
 * Runs the Save-As chooser for the output file and carries its result into the dialog field. A
 * click passes the shared program state to the chooser, and chooser_result turns the outcome into
 * the name that is put in the field.
 */
#include "ui/output_chooser.h"

#include "app/control_ids.h"
#include "platform/qt/save_file_chooser.h"
#include "ui/program_entry.h"
#include <array>
#include <cstdint>

namespace tolvane {

ChooserState& program_chooser_state() {
    // Constructed on the first call and then shared, so an earlier choice is still there after a
    // later cancel.
    static ChooserState state;
    return state;
}

FieldText choose_output_file(ChooserState& state) {
    // The record borrows the state's buffer, and max_file takes its real size, so the two stay in
    // step if the buffer is resized.
    SaveChooserRecord chooser{
        .owner = nullptr,
        .filter = text_files_filter,
        .filter_index = 1,
        .file = state.file_buffer.data(),
        .max_file = static_cast<std::uint32_t>(state.file_buffer.size()),
        .title = "",
        .flags = CHOOSER_PATH_MUST_EXIST,
        .default_extension = "txt",
    };
    return chooser_result(state, get_save_file_name(chooser));
}

FieldText choose_output_file() {
    return choose_output_file(program_chooser_state());
}

void browse_output_file(DialogRecord& record, ChooserState& state) {
    put_chosen_output_name(record, choose_output_file(state));
}

void on_output_browse(DialogRecord& record, int, int kind) {
    if (kind != CLICKED) {
        return;
    }
    browse_output_file(record, program_chooser_state());
}

}  // namespace tolvane
