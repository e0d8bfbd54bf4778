#include "app/run_command.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/concentration_text.h"
#include "app/control_ids.h"
#include "report/report_writer.h"
#include "app/screen_fields.h"

namespace tolvane {
namespace {

constexpr std::string_view bad_input = "bad input";
constexpr std::string_view default_report_name = "ebrin_filename.txt";

// The control of each numeric field, in the order screen_fields takes them.
constexpr std::array<int, numeric_field_count> numeric_field_ids{IDC_RATE, IDC_APPLICATIONS,
                                                                 IDC_KOC, IDC_HALF_LIFE};

FieldText read_field(const DialogRecord& record, int id) {
    FieldText field;
    dialog_get_text(record, id, field);
    return field;
}

}  // namespace

void run_command(RunCommandState& state, DialogRecord& record) {
    const FieldText chemical = read_field(record, IDC_CHEMICAL);
    std::array<FieldText, numeric_field_count> texts;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        texts[i] = read_field(record, numeric_field_ids[i]);
    }

    const ScreenedFields screened = screen_fields(texts, state.inputs);
    state.inputs = screened.inputs;
    // Only the last text set during a press reaches the field, so the final
    // message of each field is all that needs setting.
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        if (!screened.messages[i].empty()) {
            dialog_set_text(record, numeric_field_ids[i], screened.messages[i]);
        }
    }
    const std::int32_t errors = screened.errors;
    const bool half_life_rejected = screened.half_life_rejected;

    const std::array<TextItem, 2> trace_record{TextItem{std::int32_t{half_life_rejected ? 1 : 0}},
                                               TextItem{errors}};
    write_text_record(state.run_trace, trace_record);

    TextRecordFile report;
    if (errors != 0) {
        dialog_set_text(record, IDC_RESULT, bad_input);
    } else {
        FieldText report_name = read_field(record, IDC_OUTPUT_FILE);
        if (is_blank(report_name)) {
            report_name = field_text_from(default_report_name);
            dialog_set_text(record, IDC_OUTPUT_FILE, default_report_name);
        }
        open_append(report, report_unit, report_name);
        if (report_name != state.last_report_path) {
            write_banner(report);
            state.last_report_path = report_name;
        }
        const ScreeningResult result = compute_screening(state.inputs);
        write_run_block(report, chemical, state.inputs, result);
        dialog_set_text(record, IDC_RESULT, concentration_text(result.concentration));
    }
    close_file(report_unit);
}

RunCommandState& program_run_state() {
    static RunCommandState state;
    return state;
}

void on_run(DialogRecord& record, int /*id*/, CallbackKind kind) {
    if (kind != CallbackKind::clicked) {
        return;
    }
    run_command(program_run_state(), record);
}

}  // namespace tolvane
