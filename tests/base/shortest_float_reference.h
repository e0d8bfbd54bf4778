#pragma once

// The reference for write_shortest: std::to_chars(float), with a fixed integer
// of more than 7 digits replaced by the shorter of the plain and the exponent
// text of its fewest digits (those of to_chars' shortest exponent form).

#include <string>

namespace tolvane::test_support {

std::string reference_shortest(float value);

}  // namespace tolvane::test_support
