#include "app/run_command.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/control_ids.h"
#include "format/format_record.h"
#include "report/report_writer.h"

namespace tolvane {
namespace {

constexpr std::string_view number_required = "number reqd";
constexpr std::string_view must_be_positive = "must be > 0";
constexpr std::string_view no_model_answer = "must be > -5";
constexpr std::string_view bad_input = "bad input";
constexpr std::string_view default_report_name = "ebrin_filename.txt";

constexpr std::array result_format{descriptor::ES(10, 2)};

struct NumericField {
    int id;
    float ScreeningInputs::*value;
};

constexpr std::array numeric_fields{
    NumericField{IDC_RATE, &ScreeningInputs::application_rate},
    NumericField{IDC_APPLICATIONS, &ScreeningInputs::applications},
    NumericField{IDC_KOC, &ScreeningInputs::koc},
    NumericField{IDC_HALF_LIFE, &ScreeningInputs::half_life},
};

FieldText read_field(const DialogRecord& record, int id) {
    FieldText field;
    dialog_get_text(record, id, field);
    return field;
}

void show_concentration(DialogRecord& record, float concentration) {
    const FieldValue value = concentration;
    // The ten columns, with the leading blanks moved to the end and dropped.
    const std::string rendered = format_record(result_format, {&value, 1});
    const std::string_view text = rendered;
    dialog_set_text(record, IDC_RESULT, text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

}  // namespace

bool field_rejected(const FieldText& field, ReadStatus status) {
    const char first = field[0];
    return status != READ_OK || first == 'F' || first == 'T' || first == 'f' || first == 't';
}

void run_command(RunCommandState& state, DialogRecord& record) {
    const FieldText chemical = read_field(record, IDC_CHEMICAL);
    std::array<FieldText, numeric_fields.size()> texts;
    for (std::size_t i = 0; i < numeric_fields.size(); ++i) {
        texts[i] = read_field(record, numeric_fields[i].id);
    }

    std::int32_t errors = 0;
    bool half_life_rejected = false;
    for (std::size_t i = 0; i < numeric_fields.size(); ++i) {
        const NumericField& numeric = numeric_fields[i];
        const ReadStatus status = read_free_form_real(texts[i], state.inputs.*numeric.value);
        const bool rejected = field_rejected(texts[i], status);
        if (rejected) {
            dialog_set_text(record, numeric.id, number_required);
            ++errors;
        } else if (numeric.id == IDC_KOC && !koc_has_model_answer(state.inputs.koc)) {
            // log10(koc + 5) has no real value: refuse rather than report NaN.
            dialog_set_text(record, IDC_KOC, no_model_answer);
            ++errors;
        }
        if (numeric.id == IDC_HALF_LIFE) {
            half_life_rejected = rejected;
        }
    }
    // Tested on whatever value the reader left, even for a rejected field.
    if (state.inputs.half_life <= 0.0f) {
        dialog_set_text(record, IDC_HALF_LIFE, must_be_positive);
        ++errors;
    }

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
        state.report_unit_used = true;
        if (report_name != state.last_report_path) {
            write_banner(report);
            state.last_report_path = report_name;
        }
        const ScreeningResult result = compute_screening(state.inputs);
        write_run_block(report, chemical, state.inputs, result);
        show_concentration(record, result.concentration);
    }
    close_file(state.report_unit_used ? report_unit : 0);
}

RunCommandState& program_run_state() {
    static RunCommandState state;
    return state;
}

void on_run(DialogRecord& record, int /*id*/, int kind) {
    if (kind != CLICKED) {
        return;
    }
    run_command(program_run_state(), record);
}

}  // namespace tolvane
