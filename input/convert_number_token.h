#pragma once

#include <cstdint>
#include <string_view>

#include "input/read_free_form_real.h"

namespace tolvane {

// The outcome of converting one number token. Every conversion stores a
// value, including its failures (+0.0 for a malformed token, an infinity for
// a value too large).
struct NumberConversion {
    ReadStatus status;
    float value;
};

// Converts a token that has passed scan_number_token and does not end in an
// asterisk. Not a correctly rounded conversion: the value is formed in double
// precision from at most 27 significant digits and a nearest power of ten,
// then rounded once more to 32 bits, which keeps results identical to the
// values this program has always read.
NumberConversion convert_number_token(std::string_view token);

// The same conversion from the parts of a well-formed token with at most
// nine significant digits and at most six exponent digits: the sign, the
// significant digits as an integer (`digits`, `significant` of them, 0 for a
// zero), and g such that the value is digits x 10^g.
NumberConversion convert_short_decimal(bool negative, std::uint32_t digits, int significant, int g);

}  // namespace tolvane
