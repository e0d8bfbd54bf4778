#pragma once

#include "app/dialog_record.h"
#include "app/screen_fields.h"
#include "input/field_text.h"
#include "input/read_free_form_real.h"
#include "model/screening.h"
#include "report/text_record_file.h"

namespace tolvane {

// What the run command keeps for the whole program run. The inputs carry over
// from press to press wherever the reader leaves a value untouched.
struct RunCommandState {
    ScreeningInputs inputs;
    FieldText last_report_path;  // name under which the last banner was written
    TextRecordFile run_trace = unconnected_file(run_trace_unit);
};

// One press of "run" against the given state.
void run_command(RunCommandState& state, DialogRecord& record);

// The program's one state, created with the program and never reset.
RunCommandState& program_run_state();

// The callback of the "run" button; acts only when clicked.
void on_run(DialogRecord& record, int id, CallbackKind kind);

}  // namespace tolvane
