// One program run as the dialog program makes it: the run-trace record of a
// press, then an accepted press that appends the banner and a run block to the
// report named by TOLVANE_PROBE_REPORT. A refusal ends it through the fatal
// path, with the message on standard error and the full exit code.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "model/screening.h"
#include "report/report_writer.h"
#include "report/text_record_file.h"

int main() {
    using namespace tolvane;
    char name[1024] = "";
    ::GetEnvironmentVariableA("TOLVANE_PROBE_REPORT", name, sizeof name);
    TextRecordFile trace = unconnected_file(run_trace_unit);
    write_text_record(trace, {0, 0});
    TextRecordFile report;
    open_append(report, report_unit, field_text_from(name));
    write_banner(report);
    const ScreeningInputs inputs{1.5f, 2.0f, 250.0f, 45.5f};
    write_run_block(report, field_text_from("compound A"), inputs, compute_screening(inputs));
    close_file(report_unit);
    close_all_files();
    return 0;
}
