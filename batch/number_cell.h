#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// How the numbers of a table are written.
enum class DecimalMark : char { point = '.', comma = ',' };

// The text to hand to the dialog's number reader for a cell that holds one
// plain decimal number as a whole: blanks, an optional sign, digits with an
// optional decimal mark, an optional exponent (E, e, D or d, an optional sign
// and digits), blanks. With a decimal comma the comma becomes the point the
// reader knows; nothing else changes, so the value is the reader's own.
struct PlainNumber {
    std::string reader_text;
};

// Either the text for the reader, or why the cell is no plain number, quoted
// and with a hint where the cell looks like a common other way of writing one:
// "\"0,5\" is not a number (decimal comma? see --decimal-comma)".
struct NumberCell {
    std::optional<PlainNumber> number;
    std::string problem;
};

NumberCell read_number_cell(std::string_view cell, DecimalMark mark);

}  // namespace tolvane
