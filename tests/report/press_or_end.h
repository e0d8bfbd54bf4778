#pragma once

// One program run as the dialog program makes it, for the tests that end a
// process on a refused file: the run-trace record of a press, then an
// accepted press (banner and run block) to the report `name`. A refusal takes
// the dialog's way out: the stop box's text, then the end of the process with
// C0000000 hex plus the error number. Free of system headers, so that the
// POSIX tests and the Windows probe share it.

#include "app/program_files.h"
#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/file_failure.h"
#include "report/report_writer.h"
#include "report/text_record_file.h"

namespace tolvane::test_support {

inline void or_end_program(const FileOutcome& outcome) {
    if (outcome) end_program_on(*outcome);
}

inline void trace_and_press_or_end(const FieldText& name) {
    TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
    or_end_program(trace.write_text_record({0, 0}));
    TextRecordFile report;
    or_end_program(report.open_append(report_unit, name));
    or_end_program(write_banner(report));
    const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};
    or_end_program(write_run_block(report, local_time_now(), field_text_from("compound A"), inputs,
                                   compute_screening(inputs)));
    or_end_program(report.close());
    or_end_program(trace.close());
}

}  // namespace tolvane::test_support
