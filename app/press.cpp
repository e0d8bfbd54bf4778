/*
 * Checks the input fields, computes the result when they have no errors, and writes a press to the
 * report. Rendering only appends to a string, so several presses can be gathered and then written
 * as one group by append_rendered_presses.
 */
#include "app/press.h"

#include "report/run_block.h"

namespace tolvane {

namespace {

Press press_of(const ScreenedFields& fields) {
    Press press;
    press.fields = fields;
    // With errors the result keeps its default value, so callers must look at fields.errors before
    // using it.
    if (press.fields.errors == 0) press.result = compute_screening(press.fields.inputs);
    return press;
}

}  // namespace

Press screen_press(const std::array<FieldText, numeric_field_count>& numbers,
                   const ScreeningInputs& carried) {
    return press_of(screen_fields(numbers, carried));
}

Press screen_press(const ReadFields& read) { return press_of(check_fields(read)); }

FileOutcome append_press(TextRecordFile& report, bool with_banner, const LocalTime& now,
                         const FieldText& chemical, const ScreeningInputs& inputs,
                         const ScreeningResult& result) {
    std::string press;
    render_press(press, with_banner, now, chemical, inputs, result);
    return append_rendered_presses(report, press);
}

void render_press(std::string& presses, bool with_banner, const LocalTime& now, const FieldText& chemical,
                  const ScreeningInputs& inputs, const ScreeningResult& result) {
    if (with_banner) presses.append(banner_records());
    append_run_block(presses, now, chemical, inputs, result);
}

FileOutcome append_rendered_presses(TextRecordFile& report, std::string_view presses) {
    // The press's records reach the report whole or not at all: a reader
    // never finds inputs without their concentration.
    const GroupStart start = report.start_group();
    // A FileOutcome that tests true is a failure. The start was taken before writing, so cutting
    // back removes just this group, and the caller still gets the write's own outcome.
    const FileOutcome refused = report.write_records(presses);
    if (refused) {
        report.cut_back_to(start);
    } else {
        report.end_group();
    }
    return refused;
}

}  // namespace tolvane
