// One program run as the dialog program makes it: the run-trace record of a
// press, then an accepted press that appends the banner and a run block to the
// report named by TOLVANE_PROBE_REPORT. A refusal ends it through the dialog's
// way out, with the message on standard error and the full exit code.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "tests/report/press_or_end.h"

int main() {
    char name[1024] = "";
    ::GetEnvironmentVariableA("TOLVANE_PROBE_REPORT", name, sizeof name);
    tolvane::test_support::trace_and_press_or_end(tolvane::field_text_from(name));
    return 0;
}
