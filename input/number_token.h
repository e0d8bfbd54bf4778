#pragma once

#include <cstddef>
#include <string_view>

#include "input/field_text.h"

namespace tolvane {

// Where a number token ends and whether its characters are acceptable.
struct NumberTokenScan {
    std::size_t end;   // index of the terminator, or FieldText::size
    bool well_formed;  // false: the value is a syntax error
};

// Scans the token starting at `start` up to its terminator. The checks are
// made left to right so the first offending character decides; a token that
// does not end with a digit after its last sign (or has no digit) fails.
NumberTokenScan scan_number_token(const FieldText& field, std::size_t start);

// True when the token before an asterisk is an optional sign followed by
// decimal digits whose value fits a signed 32-bit integer.
bool is_repeat_count(std::string_view token);

}  // namespace tolvane
