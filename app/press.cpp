#include "app/press.h"

#include "report/report_writer.h"

namespace tolvane {

Press screen_press(const std::array<FieldText, numeric_field_count>& numbers,
                   const ScreeningInputs& carried) {
    Press press;
    press.fields = screen_fields(numbers, carried);
    if (press.fields.errors == 0) press.result = compute_screening(press.fields.inputs);
    return press;
}

FileOutcome append_press(TextRecordFile& report, bool with_banner, const LocalTime& now,
                         const FieldText& chemical, const ScreeningInputs& inputs,
                         const ScreeningResult& result) {
    // The press's records reach the report whole or not at all: a reader
    // never finds inputs without their concentration.
    const GroupStart start = report.start_group();
    FileOutcome refused = with_banner ? write_banner(report) : std::nullopt;
    if (!refused) refused = write_run_block(report, now, chemical, inputs, result);
    if (refused) {
        report.cut_back_to(start);
    } else {
        report.end_group();
    }
    return refused;
}

}  // namespace tolvane
