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
    if (with_banner) {
        if (FileOutcome refused = write_banner(report)) return refused;
    }
    return write_run_block(report, now, chemical, inputs, result);
}

}  // namespace tolvane
