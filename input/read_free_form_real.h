#pragma once

#include <cstdint>

#include "input/field_text.h"

namespace tolvane {

// Callers distinguish only zero from nonzero.
using ReadStatus = std::int32_t;
inline constexpr ReadStatus READ_OK = 0;
inline constexpr ReadStatus READ_END_OF_FIELD = -1;
inline constexpr ReadStatus READ_SYNTAX_ERROR = 59;
inline constexpr ReadStatus READ_CONVERSION_ERROR = 64;

// Reads the first free-form value of the field into `target`. On a null value,
// an empty field and most errors the target keeps what it held before.
ReadStatus read_free_form_real(const FieldText& field, float& target);

}  // namespace tolvane
