#include "app/screen_fields.h"

namespace tolvane {

namespace {

constexpr std::array<float ScreeningInputs::*, numeric_field_count> field_values{
    &ScreeningInputs::application_rate,
    &ScreeningInputs::applications,
    &ScreeningInputs::koc,
    &ScreeningInputs::half_life,
};

}  // namespace

bool field_rejected(const FieldText& field, ReadStatus status) {
    const char first = field[0];
    return status != ReadStatus::ok || first == 'F' || first == 'T' || first == 'f' || first == 't';
}

ScreenedFields screen_fields(const std::array<FieldText, numeric_field_count>& texts,
                             ScreeningInputs carried) {
    ScreenedFields screened;
    screened.inputs = carried;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        const ReadStatus status = read_free_form_real(texts[i], screened.inputs.*field_values[i]);
        const bool rejected = field_rejected(texts[i], status);
        if (rejected) {
            screened.statuses[i] = FieldStatus::refused;
            screened.messages[i] = number_required;
            ++screened.errors;
        } else if (i == koc_field && !koc_has_model_answer(screened.inputs.koc)) {
            // log10(koc + 5) has no real value: refuse rather than report NaN.
            screened.statuses[i] = FieldStatus::out_of_range;
            screened.messages[i] = no_model_answer;
            ++screened.errors;
        }
        if (i == half_life_field) screened.half_life_rejected = rejected;
    }
    // Tested on whatever value the reader left, even for a rejected field.
    if (screened.inputs.half_life <= 0.0f) {
        if (!screened.half_life_rejected) screened.statuses[half_life_field] = FieldStatus::out_of_range;
        screened.messages[half_life_field] = must_be_positive;
        ++screened.errors;
    }
    return screened;
}

}  // namespace tolvane
