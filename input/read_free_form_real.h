#pragma once

#include <cstdint>

#include "input/field_text.h"

namespace tolvane {

// How a read ended. The dialog's checks tell only ok from the rest; the
// numbers are the reader's error numbers (end of field -1, syntax 59,
// conversion 64).
enum class ReadStatus : std::int32_t {
    ok = 0,
    end_of_field = -1,      // nothing but blanks up to the end of the field
    syntax_error = 59,      // characters that no value may hold
    conversion_error = 64,  // a value of the wrong kind, a malformed number, or one too large
};

// Reads the first free-form value of the field into `target`. On a null value,
// an empty field and most errors the target keeps what it held before.
ReadStatus read_free_form_real(const FieldText& field, float& target);

}  // namespace tolvane
