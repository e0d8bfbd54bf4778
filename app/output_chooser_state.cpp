/*
 * Turns the chooser's buffer into a blank-filled name and puts that name, or the default, into the
 * output-file field.
 */
#include "app/output_chooser_state.h"

#include <cstring>

#include "app/control_ids.h"

namespace tolvane {

FieldText chooser_result(ChooserState& state, bool accepted) {
    if (accepted) {
        const void* nul = std::memchr(state.file_buffer.data(), '\0', state.file_buffer.size());
        // An 8-character path has its NUL at index 8, giving name_end 9 and length 8; an empty
        // name gives 1 and length 0. A cancel leaves name_end alone.
        state.name_end =
            nul == nullptr
                ? 0
                : static_cast<std::int32_t>(static_cast<const char*>(nul) - state.file_buffer.data()) + 1;
    }
    const std::size_t length = state.name_end > 1 ? static_cast<std::size_t>(state.name_end - 1) : 0;
    return field_text_from(std::string_view(state.file_buffer.data(), length));
}

void put_chosen_output_name(DialogRecord& record, FieldText name) {
    if (is_blank(name)) {
        name = field_text_from(default_output_name);
    }
    dialog_set_text(record, IDC_OUTPUT_FILE, left_adjusted(name));
}

}  // namespace tolvane
