#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Text from the input as markup that both an HTML and an XML parser read as
// that same text: & < > " ' as character references, and what is not
// well-formed UTF-8 or not a character XML allows (control characters other
// than tab, line feed and carriage return) as U+FFFD, so that no input can
// end the markup or make the page unreadable.
void append_escaped(std::string& out, std::string_view text);

// A coordinate of the drawing, to two decimals ("123.45").
void append_coordinate(std::string& out, double value);

// The shortest decimal that reads back to the same 32-bit value, plain or
// with an exponent, whichever is shorter: never more digits than that
// ("497655870", not the exact 497655872; "4.976559e+15").
void append_shortest(std::string& out, float value);
// The shortest decimal that reads back to the same value.
void append_shortest(std::string& out, double value);

void append_count(std::string& out, unsigned long long value);

}  // namespace tolvane
