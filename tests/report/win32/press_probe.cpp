// One program run as the dialog program makes it: the run-trace record of a
// press, then an accepted press that appends the banner and a run block to the
// report named by TOLVANE_PROBE_REPORT. A refusal ends it through the dialog's
// way out, with the message on standard error and the full exit code.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "app/program_files.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/report_writer.h"
#include "report/text_record_file.h"

namespace {

void or_end_program(const tolvane::FileOutcome& outcome) {
    if (outcome) tolvane::end_program_on(*outcome);
}

}  // namespace

int main() {
    using namespace tolvane;
    char name[1024] = "";
    ::GetEnvironmentVariableA("TOLVANE_PROBE_REPORT", name, sizeof name);
    TextRecordFile trace = TextRecordFile::unconnected(run_trace_unit);
    or_end_program(trace.write_text_record({0, 0}));
    TextRecordFile report;
    or_end_program(report.open_append(report_unit, field_text_from(name)));
    or_end_program(write_banner(report));
    const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};
    or_end_program(write_run_block(report, local_time_now(), field_text_from("compound A"), inputs,
                                   compute_screening(inputs)));
    or_end_program(report.close());
    or_end_program(trace.close());
    return 0;
}
