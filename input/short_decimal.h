#pragma once

#include <cstddef>

#include "input/convert_number_token.h"
#include "input/field_text.h"

namespace tolvane {

// Reads, in a single pass over the field, the shape nearly every typed number
// has: an optional sign, digits with at most one point and at most nine
// significant digits, optionally an exponent letter with an optional sign and
// one to four digits (or the letter alone), ended by a terminator other than
// an asterisk or by the end of the field. Such a token always passes the scan
// and has the form of a number, so its conversion is decided here. Returns
// false for anything else, leaving `conversion` and `token_end` alone; the
// general scan and conversion then decide.
bool read_short_decimal(const FieldText& field, std::size_t start, NumberConversion& conversion,
                        std::size_t& token_end);

}  // namespace tolvane
