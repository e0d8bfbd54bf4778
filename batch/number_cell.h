#pragma once

#include <cstddef>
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
    std::string_view text;                          // the number in the cell, without the blanks around it
    std::size_t comma_at = std::string_view::npos;  // a decimal comma in `text`, read as a point

    // The text for the reader, written at `out` (room for text.size()
    // characters); returns its end.
    char* write_reader_text(char* out) const;
    std::string reader_text() const;
};

// Either the text for the reader, or why the cell is no plain number, quoted
// and with a hint where the cell looks like a common other way of writing one:
// "\"0,5\" is not a number (decimal comma? see --decimal-comma)". The number
// is a view of the cell.
struct NumberCell {
    std::optional<PlainNumber> number;
    std::string problem;
};

NumberCell read_number_cell(std::string_view cell, DecimalMark mark);

}  // namespace tolvane
