/*
 * Turns numeric texts into values, statuses, messages and an error count. Reading fills a
 * ReadFields with values and rejections; the checks then work from that alone, so fields read
 * elsewhere can enter at check_fields. The texts are not needed again after reading.
 */
#include "app/screen_fields.h"

namespace tolvane {

bool field_rejected(const FieldText& field, ReadStatus status) {
    const char first = field[0];
    // An ok status does not save "T5", while " T5" with a leading blank is judged by its status
    // alone.
    return status != ReadStatus::ok || first == 'F' || first == 'T' || first == 'f' || first == 't';
}

void read_field(const FieldText& text, std::size_t i, ReadFields& read) {
    const ReadStatus status = read_free_form_real(text, read.inputs.*numeric_values[i]);
    read.rejected[i] = field_rejected(text, status);
}

ScreenedFields check_fields(const ReadFields& read) {
    ScreenedFields screened;
    screened.inputs = read.inputs;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        // A refused Koc skips the range test, so it counts once.
        if (read.rejected[i]) {
            screened.statuses[i] = FieldStatus::refused;
            screened.messages[i] = number_required;
            ++screened.errors;
        } else if (i == koc_field && !koc_has_model_answer(screened.inputs.koc)) {
            // log10(koc + 5) has no real value: refuse rather than report NaN.
            screened.statuses[i] = FieldStatus::out_of_range;
            screened.messages[i] = no_model_answer;
            ++screened.errors;
        }
    }
    screened.half_life_rejected = read.rejected[half_life_field];
    // Tested on whatever value the reader left, even for a rejected field.
    if (screened.inputs.half_life <= 0.0f) {
        if (!screened.half_life_rejected) screened.statuses[half_life_field] = FieldStatus::out_of_range;
        screened.messages[half_life_field] = must_be_positive;
        // With all four fields refused and the half-life left at 0, this takes the count from 4 to
        // 5.
        ++screened.errors;
    }
    return screened;
}

ScreenedFields screen_fields(const std::array<FieldText, numeric_field_count>& texts,
                             ScreeningInputs carried) {
    // Carried values go in before any read, so an untouched one is still checked.
    ReadFields read{carried, {}};
    for (std::size_t i = 0; i < numeric_field_count; ++i) read_field(texts[i], i, read);
    return check_fields(read);
}

}  // namespace tolvane
