#pragma once

#include "report/file_failure.h"
#include "report/text_record_file.h"

namespace tolvane {

// The files the dialog program holds, in one place: the report, open during
// a press, and the run trace, open from its first record to the end of the
// program.
struct ProgramFiles {
    TextRecordFile report;
    TextRecordFile run_trace = TextRecordFile::unconnected(run_trace_unit);

    // Writes out what is held and closes both; the first refusal is returned.
    FileOutcome close_all();
};

// Closes the program's files; the front end calls it once its message loop
// has ended, and the fatal path once the user has seen the error.
void close_program_files();

// The dialog's way out of a refused file: the stop box with the run-time
// error, then the program's files closed, then the end of the process with
// C0000000 hex plus the error number.
[[noreturn]] void end_program_on(const FileFailure& failure);

}  // namespace tolvane
