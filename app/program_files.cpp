#include "app/program_files.h"

#include "app/run_command.h"
#include "platform/fatal_error.h"

namespace tolvane {

FileOutcome ProgramFiles::close_all() {
    FileOutcome report_closed = report.close();
    FileOutcome trace_closed = run_trace.close();
    return report_closed ? report_closed : trace_closed;
}

void close_program_files() {
    // Nothing is held back in the dialog (every record is written at once),
    // so closing cannot fail on a record of its own.
    [[maybe_unused]] const FileOutcome closed = program_run_state().files.close_all();
}

void end_program_on(const FileFailure& failure) {
    fail_fatally(failure.error_number, file_error_message(failure), close_program_files);
}

}  // namespace tolvane
