#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <cstddef>

#include "app/dialog_record.h"
#include "input/field_text.h"

namespace tolvane {

// The Save-As chooser's memory for the whole run, the same on every windowing
// platform: the buffer it opens with and writes the chosen path into, and
// where the last chosen path ends.
struct ChooserState {
    static constexpr std::size_t buffer_size = 512;
    // Starts as a NUL and 511 blanks, so the first chooser opens with an empty
    // name. Never cleared: each chooser opens with the path chosen last, and
    // the bytes after that path's NUL keep whatever was there before.
    std::array<char, buffer_size> file_buffer;
    // 1-based position of the first NUL after the last accepted choice (the
    // path's length plus one); 0 before any choice, or when there was no NUL.
    std::int32_t name_end = 0;

    ChooserState() {
        file_buffer.fill(' ');
        file_buffer[0] = '\0';
    }
};

// One filter, "Text Files", pattern "*.txt;"; the list ends with an empty name.
inline constexpr char text_files_filter[] = "Text Files\0*.txt;\0";
inline constexpr std::string_view default_output_name = "tolvane_output.txt";

// What a chooser gives after it returned `accepted`: the path chosen now, or
// after a cancel the one chosen last (all blanks if none), cut to 256
// characters and blank-filled.
FieldText chooser_result(ChooserState& state, bool accepted);

// Puts the chooser's name into the output-file field: `name`, or
// "tolvane_output.txt" when it is blank; leading blanks moved to the end.
void put_chosen_output_name(DialogRecord& record, FieldText name);

}  // namespace tolvane
