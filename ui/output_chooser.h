#pragma once

#include <array>
#include <cstdint>

#include "app/dialog_record.h"
#include "input/field_text.h"

namespace tolvane {

// The Save-As chooser's memory for the whole run: the buffer it opens with
// and writes the chosen path into, and where the last chosen path ends.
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

// The program's one chooser state, created with the program and never reset.
ChooserState& program_chooser_state();

// Opens the Save-As chooser on `state` and returns the path chosen now, or
// after a cancel the one chosen last (all blanks if none), cut to 256
// characters and blank-filled.
FieldText choose_output_file(ChooserState& state);
FieldText choose_output_file();

// Puts the chooser's name into the output-file field: the chosen path, or
// "tolvane_output.txt" when the chooser gives nothing.
void browse_output_file(DialogRecord& record, ChooserState& state);

// The callback of "output file"; acts only on CLICKED.
void on_output_browse(DialogRecord& record, int id, int kind);

}  // namespace tolvane
