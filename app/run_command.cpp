#include "app/run_command.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/concentration_text.h"
#include "app/control_ids.h"
#include "app/press.h"
#include "platform/clock.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {
namespace {

constexpr std::string_view bad_input = "bad input";
constexpr std::string_view default_report_name = "ebrin_filename.txt";

// The control of each numeric field, in the order screen_fields takes them.
constexpr std::array<int, numeric_field_count> numeric_field_ids{IDC_RATE, IDC_APPLICATIONS, IDC_KOC,
                                                                 IDC_HALF_LIFE};

FieldText read_field(const DialogRecord& record, int id) {
    FieldText field;
    dialog_get_text(record, id, field);
    return field;
}

// The report name as typed, whole: the field that the press reads holds 256
// characters, and a longer name must be refused rather than cut to the name
// of another file. Blanks on either side are not part of the name.
std::optional<std::string> report_name_beyond_field(const DialogRecord& record) {
    const DialogControl* control = find_control(record, IDC_OUTPUT_FILE);
    if (control == nullptr) return std::nullopt;
    std::string_view name = control->text;
    name = name.substr(0, name.find('\0'));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.size() <= FieldText::size) return std::nullopt;
    return system_file_name(name);
}

}  // namespace

FileOutcome run_command(RunCommandState& state, DialogRecord& record) {
    const FieldText chemical = read_field(record, IDC_CHEMICAL);
    std::array<FieldText, numeric_field_count> texts;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        texts[i] = read_field(record, numeric_field_ids[i]);
    }

    const Press press = screen_press(texts, state.inputs);
    state.inputs = press.fields.inputs;
    // Only the last text set during a press reaches the field, so the final
    // message of each field is all that needs setting.
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        if (!press.fields.messages[i].empty()) {
            dialog_set_text(record, numeric_field_ids[i], press.fields.messages[i]);
        }
    }

    const std::array<TextItem, 2> trace_record{
        TextItem{std::int32_t{press.fields.half_life_rejected ? 1 : 0}}, TextItem{press.fields.errors}};
    if (FileOutcome refused = state.files.run_trace.write_text_record(trace_record)) return refused;

    if (!press.result) {
        dialog_set_text(record, IDC_RESULT, bad_input);
        return std::nullopt;
    }
    FieldText report_name = read_field(record, IDC_OUTPUT_FILE);
    if (is_blank(report_name)) {
        report_name = field_text_from(default_report_name);
        dialog_set_text(record, IDC_OUTPUT_FILE, default_report_name);
    }
    if (std::optional<std::string> too_long = report_name_beyond_field(record)) {
        return FileFailure{error_file_name, report_unit, *too_long, 0};
    }
    TextRecordFile& report = state.files.report;
    if (FileOutcome refused = report.open_append(report_unit, report_name)) return refused;
    const bool new_name = report_name != state.last_report_path;
    if (FileOutcome refused =
            append_press(report, new_name, local_time_now(), chemical, state.inputs, *press.result)) {
        return refused;
    }
    state.last_report_path = report_name;
    dialog_set_text(record, IDC_RESULT, concentration_text(press.result->concentration));
    return report.close();
}

RunCommandState& program_run_state() {
    static RunCommandState state;
    return state;
}

void on_run(DialogRecord& record, int /*id*/, CallbackKind kind) {
    if (kind != CallbackKind::clicked) {
        return;
    }
    if (const FileOutcome refused = run_command(program_run_state(), record)) {
        end_program_on(*refused);
    }
}

}  // namespace tolvane
