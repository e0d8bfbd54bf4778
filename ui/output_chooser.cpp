#include "ui/output_chooser.h"

#include <cstring>

#include "app/control_ids.h"
#include "platform/qt/save_file_chooser.h"
#include "ui/program_entry.h"

namespace tolvane {
namespace {

// One filter, "Text Files", pattern "*.txt;"; the list ends with an empty name.
constexpr char text_files_filter[] = "Text Files\0*.txt;\0";

}  // namespace

ChooserState& program_chooser_state() {
    static ChooserState state;
    return state;
}

FieldText choose_output_file(ChooserState& state) {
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
    if (get_save_file_name(chooser)) {
        const void* nul = std::memchr(state.file_buffer.data(), '\0', state.file_buffer.size());
        state.name_end =
            nul == nullptr ? 0 : static_cast<std::int32_t>(static_cast<const char*>(nul) - state.file_buffer.data()) + 1;
    }
    const std::size_t length = state.name_end > 1 ? static_cast<std::size_t>(state.name_end - 1) : 0;
    return field_text_from(std::string_view(state.file_buffer.data(), length));
}

FieldText choose_output_file() {
    return choose_output_file(program_chooser_state());
}

void browse_output_file(DialogRecord& record, ChooserState& state) {
    FieldText name = choose_output_file(state);
    if (is_blank(name)) {
        name = field_text_from(default_output_name);
    }
    dialog_set_text(record, IDC_OUTPUT_FILE, left_adjusted(name));
}

void on_output_browse(DialogRecord& record, int, int kind) {
    if (kind != CLICKED) {
        return;
    }
    browse_output_file(record, program_chooser_state());
}

}  // namespace tolvane
