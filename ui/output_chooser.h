#pragma once

#include "app/dialog_record.h"
#include "app/output_chooser_state.h"
#include "input/field_text.h"

namespace tolvane {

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
