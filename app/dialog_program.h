#pragma once

#include <string_view>

#include "app/dialog_platform.h"
#include "app/dialog_record.h"
#include "app/output_chooser_state.h"
#include "input/field_text.h"

namespace tolvane {

// The box shown when the main dialog cannot be built, on every platform.
inline constexpr std::string_view start_up_failure_text = "Error initializing application tolvane3";
inline constexpr std::string_view start_up_failure_caption = "Error";

// The whole dialog program on `platform`: loads the main dialog, binds its
// callbacks, shows it with the default output name, and runs the message loop
// until "exit"; then releases the dialog and closes the program's files.
// Returns the exit status: the quit message's value, or 0 after the start-up
// failure box (no template, or a template without the output-file field).
// The callbacks below work only while it runs, on its platform and on the
// chooser state it holds for the whole run.
int run_dialog_program(DialogPlatform& platform);

// The dialog's own callback: when destroyed it posts the quit message with
// value 0; every other kind is ignored.
void on_dialog_event(DialogRecord& record, int id, CallbackKind kind);

// The callback of "input guidance": when clicked shows the guidance text in
// a box with no owner and returns when the user dismisses it.
void on_guidance(DialogRecord& record, int id, CallbackKind kind);

// The callback of "output file": when clicked opens the Save-As chooser on
// the running program's chooser state and puts the name it gives into the
// output-file field ("tolvane_output.txt" when it gives nothing).
void on_output_browse(DialogRecord& record, int id, CallbackKind kind);

// Opens the Save-As chooser of `platform` on `state` ("Text Files", *.txt,
// no title, the folder must exist, .txt added to a bare name) and returns
// the path chosen now, or after a cancel the one chosen last (all blanks if
// none), cut to 256 characters and blank-filled.
FieldText choose_output_file(DialogPlatform& platform, ChooserState& state);

}  // namespace tolvane
