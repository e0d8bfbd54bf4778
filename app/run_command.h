#pragma once

#include "app/dialog_record.h"
#include "app/program_files.h"
#include "input/field_text.h"
#include "model/screening.h"
#include "report/file_failure.h"

namespace tolvane {

// What the run command keeps for the whole program run. The inputs carry over
// from press to press wherever the reader leaves a value untouched.
struct RunCommandState {
    ScreeningInputs inputs;
    FieldText last_report_path;  // name under which the last banner was written
    ProgramFiles files;
};

// One press of "run" against the given state. A refused file comes back with
// the file left open for the caller's way out (the report is closed at the
// end of a press that went through).
[[nodiscard]] FileOutcome run_command(RunCommandState& state, DialogRecord& record);

// The program's one state, created with the program and never reset.
RunCommandState& program_run_state();

// The callback of the "run" button; acts only when clicked. A refused file
// ends the program (end_program_on).
void on_run(DialogRecord& record, int id, CallbackKind kind);

}  // namespace tolvane
