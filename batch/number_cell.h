#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/shortest_float.h"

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

// The cell's plain number read in one pass, without handing the reader a
// text: the number as read_number_cell takes it, with at most nine
// significant digits, four exponent digits and a magnitude from 1e-37 to
// 1e38 (the reader's own shortcut, whose arithmetic it shares). Sets `value`
// to the value the dialog's reader gives it, and `shortest` to the value's
// shortest decimal where the cell's digits show it, significand 0 otherwise:
// when they are at most six significant ones (trailing zeros counted, as the
// reader counts them) and not all zeros, the shortest decimal of the value
// is the cell's own (checked for every such mantissa and exponent the
// reading takes). Both go straight where the caller keeps them: a record
// returned and taken apart on the caller's side is read back in other pieces
// than it was stored in, which waits for the stores to reach the cache.
// False, with nothing written, for any other cell, which read_number_cell
// and the reader then take as before.
bool read_plain_number(std::string_view cell, DecimalMark mark, float& value, DecimalFloat& shortest);

// The most significant digits a cell may have for its digits to be the
// shortest decimal of its value.
inline constexpr int shortest_from_cell_digits_max = 6;

}  // namespace tolvane
