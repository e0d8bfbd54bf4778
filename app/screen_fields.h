#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/field_text.h"
#include "input/read_free_form_real.h"
#include "model/screening.h"

namespace tolvane {

// The four numeric fields in the order they are read and checked.
inline constexpr std::size_t numeric_field_count = 4;
inline constexpr std::size_t rate_field = 0;
inline constexpr std::size_t applications_field = 1;
inline constexpr std::size_t koc_field = 2;
inline constexpr std::size_t half_life_field = 3;
// The value each field is read into.
inline constexpr std::array<float ScreeningInputs::*, numeric_field_count> numeric_values{
    &ScreeningInputs::application_rate,
    &ScreeningInputs::applications,
    &ScreeningInputs::koc,
    &ScreeningInputs::half_life,
};

inline constexpr std::string_view number_required = "number reqd";
inline constexpr std::string_view must_be_positive = "must be > 0";
inline constexpr std::string_view no_model_answer = "must be > -5";

// How one numeric field came through the checks.
enum class FieldStatus : std::uint8_t {
    accepted,      // its value (read, or kept from before) passes every check
    refused,       // the reader refused the text: its value is no number read from it
    out_of_range,  // its value was read, but the model takes no such value
};

// What the field checks make of the four numeric texts.
struct ScreenedFields {
    ScreeningInputs inputs;  // as the reader left them, field by field
    std::array<FieldStatus, numeric_field_count> statuses{};
    // The message each field ends up showing; empty when it got none. A
    // half-life that was refused and is not above zero shows the later one
    // (its status stays `refused`).
    std::array<std::string_view, numeric_field_count> messages{};
    std::int32_t errors = 0;          // 0 to 5: a refused half-life not above zero counts twice
    bool half_life_rejected = false;  // statuses[half_life_field] == refused, for the run trace
};

// The four numeric fields as the reader left them: its values (one it left
// untouched keeps what it held before) and whether it rejected each field.
struct ReadFields {
    ScreeningInputs inputs;
    std::array<bool, numeric_field_count> rejected{};
};

// A numeric field is rejected on a nonzero status, or when its very first
// character (leading blanks not skipped) starts a logical word.
bool field_rejected(const FieldText& field, ReadStatus status);

// Reads the text of numeric field `i` into its value of `read`, and notes
// whether the field is rejected.
void read_field(const FieldText& text, std::size_t i, ReadFields& read);

// The checks of a press of "run" on fields read: a rejected field needs a
// number, a Koc at or below -5 has no model answer, and the half-life must
// be above zero, whatever the reader left in it.
ScreenedFields check_fields(const ReadFields& read);

// Reads each text into its value of `carried` (a value the reader leaves
// untouched keeps what it held) and applies the checks above.
ScreenedFields screen_fields(const std::array<FieldText, numeric_field_count>& texts,
                             ScreeningInputs carried);

}  // namespace tolvane
