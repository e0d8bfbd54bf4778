/*
 * Decides whether a table cell is one plain decimal number and gets its value ready.
 * read_plain_number parses and converts in a single pass and returns false for what it can't take,
 * while read_number_cell checks the form with Scan and returns either a view for the number reader
 * or a quoted reason with a hint. Both trim spaces first and follow the same grammar, so a change
 * to one has to be made in the other. PlainNumber then writes its view out for the reader.
 */
#include "batch/number_cell.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "input/field_text.h"
#include "input/plain_decimal.h"

namespace tolvane {

namespace {

// Longer cells are quoted in a status only up to here.
constexpr std::size_t quoted_cell_limit = 40;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' '; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view without_blanks(std::string_view text) {
    // Most cells have no blank at either end: two looks, no search.
    if (!text.empty() && text.front() != ' ' && text.back() != ' ') return text;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A scanner over one text, position by position.
struct Scan {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    bool take(char c) {
        if (done() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool take_sign() { return take('+') || take('-'); }
    std::size_t take_digits() {
        const std::size_t start = at;
        while (!done() && is_digit(text[at])) ++at;
        return at - start;
    }
};

// The length of the plain decimal number at the start of `text` with `mark`
// as its decimal mark, or 0 when there is none there.
std::size_t plain_number_length(std::string_view text, char mark) {
    Scan s{text};
    s.take_sign();
    const std::size_t whole = s.take_digits();
    std::size_t fraction = 0;
    if (s.take(mark)) fraction = s.take_digits();
    // Digits may stand on either side of the mark, so "5." and ".5" pass, while a lone sign or
    // mark has none and counts as no number.
    if (whole + fraction == 0) return 0;
    const std::size_t before_exponent = s.at;
    if (!s.done() &&
        (s.text[s.at] == 'E' || s.text[s.at] == 'e' || s.text[s.at] == 'D' || s.text[s.at] == 'd')) {
        ++s.at;
        s.take_sign();
        // A letter without exponent digits isn't part of the number: for "12days" the scan takes
        // the 'd', finds no digit and goes back to length 2.
        if (s.take_digits() == 0) s.at = before_exponent;
    }
    return s.at;
}

bool is_plain_number(std::string_view text, char mark) {
    return !text.empty() && plain_number_length(text, mark) == text.size();
}

// Digits in groups of three after a first group of one to three, each group
// after `separator`: "12,000", "1 234 567".
bool is_grouped_integer(std::string_view text, char separator) {
    Scan s{text};
    s.take_sign();
    const std::size_t first = s.take_digits();
    if (first == 0 || first > 3) return false;
    bool grouped = false;
    while (s.take(separator)) {
        if (s.take_digits() != 3) return false;
        grouped = true;
    }
    return grouped && s.done();
}

// The hint after "is not a number" for cells that look like another way of
// writing numbers, or nothing.
std::string_view hint_for(std::string_view text, DecimalMark mark) {
    const char own = static_cast<char>(mark);
    const char other = mark == DecimalMark::point ? ',' : '.';
    if (text.empty()) return " (the cell is empty)";
    // Two or more of the other mark, as in "1,234,567", can only be thousands separators. The
    // single-mark test below would match them too, so this one comes first.
    if (is_grouped_integer(text, ' ') || is_grouped_integer(text, '\'') ||
        (is_grouped_integer(text, other) && text.find(other) != text.rfind(other))) {
        return " (thousands separators? write the number without them)";
    }
    // One mark with three digits after it, as in "1,234", can be read both ways. This has to
    // precede the plain number test below, which would match it too and claim a decimal mark.
    if (is_grouped_integer(text, other)) {
        return mark == DecimalMark::point
                   ? " (a thousands separator, or a decimal comma? see --decimal-comma)"
                   : " (a thousands separator, or a decimal point? the table is read with --decimal-comma)";
    }
    if (is_plain_number(text, other)) {
        return mark == DecimalMark::point ? " (decimal comma? see --decimal-comma)"
                                          : " (decimal point? the table is read with --decimal-comma)";
    }
    // From here on the hints look at what follows a leading number: "10-20" gives length 2 and the
    // rest "-20".
    const std::size_t first = plain_number_length(text, own);
    if (first == 0) return {};
    const std::string_view rest = text.substr(first);
    if (rest.size() > 1 && (rest[0] == '-' || rest[0] == '/') && is_plain_number(rest.substr(1), own)) {
        return " (a range? give one value)";
    }
    if (rest.size() > 1 && is_blank(rest[0]) && is_plain_number(without_blanks(rest), own)) {
        return " (two numbers? give one value)";
    }
    // The caller has trimmed `text`, so a rest that starts with a blank still holds a nonblank
    // character, and index 0 exists.
    if (rest.size() > 1 && is_blank(rest[0]) && is_letter(without_blanks(rest)[0])) {
        return " (a unit? give the number alone, in the column's unit)";
    }
    if (rest.size() > 1 && rest[0] == '*') return " (a repeat count? give the value alone)";
    return {};
}

// The cell in double quotes, cut short when long (never inside a UTF-8
// character).
std::string quoted(std::string_view cell) {
    std::string text = "\"";
    if (cell.size() <= quoted_cell_limit) {
        text += cell;
    } else {
        // cell[cut] is the first byte left out. With a two-byte character in bytes 39 and 40 it is
        // a continuation byte, and the cut moves back to 39.
        std::size_t cut = quoted_cell_limit;
        while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;
        text += cell.substr(0, cut);
        text += "...";
    }
    text += '"';
    return text;
}

}  // namespace

NumberCell read_number_cell(std::string_view cell, DecimalMark mark) {
    const std::string_view text = without_blanks(cell);
    const char own = static_cast<char>(mark);
    if (!is_plain_number(text, own)) {
        return {std::nullopt, quoted(cell) + " is not a number" + std::string(hint_for(text, mark))};
    }
    // Tested after the form, so a long cell of other text is reported as no number and not as too
    // long.
    if (text.size() > FieldText::size) {
        return {std::nullopt, quoted(cell) + " is longer than the " + std::to_string(FieldText::size) +
                                  " characters of a field"};
    }
    return {PlainNumber{text, mark == DecimalMark::comma ? text.find(',') : std::string_view::npos}, {}};
}

bool read_plain_number(std::string_view cell, DecimalMark mark, float& value, DecimalFloat& shortest) {
    using namespace plain_decimal_limits;
    const std::string_view text = without_blanks(cell);
    if (text.size() > FieldText::size) return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // The mantissa: its digits, and how many count from the first nonzero
    // one on (more than nine are left to the reader).
    std::uint64_t digits = 0;
    // Leading zeros do not count: "0.0050" has two significant digits, the 5 and the last 0.
    int significant = 0;
    int mantissa_digits = 0;
    int fraction_digits = 0;
    const auto take_digits = [&](int& count) {
        for (; p != end && is_digit(*p); ++p, ++count) {
            significant += significant != 0 || *p != '0' ? 1 : 0;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    };
    take_digits(mantissa_digits);
    if (p != end && *p == static_cast<char>(mark)) {
        ++p;
        take_digits(fraction_digits);
    }
    // A very long number may wrap `digits`, which is defined for unsigned types; `significant` is
    // then over its limit as well, so the wrapped value is dropped here.
    if (mantissa_digits + fraction_digits == 0 || significant > significant_digits_max) return false;
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
        int exponent_digits = 0;
        for (; p != end && is_digit(*p); ++p) {
            if (++exponent_digits > exponent_digits_max) return false;
            exponent = exponent * 10 + (*p - '0');
        }
        if (exponent_digits == 0) return false;
        if (exponent_negative) exponent = -exponent;
    }
    if (p != end) return false;
    // The digits were gathered as one integer, so each fraction digit lowers the power of ten:
    // "12.5E3" gives 125 and g = 3 - 1 = 2, hence 12500.
    const int g = exponent - fraction_digits;
    if (!plain_decimal_value(digits, significant, g, negative, value)) return false;
    // Zero is left out because a significand of 0 tells the caller that the digits are not known
    // and must be worked out from the value.
    const bool digits_are_shortest = significant != 0 && significant <= shortest_from_cell_digits_max;
    shortest = digits_are_shortest ? DecimalFloat{static_cast<std::uint32_t>(digits), g} : DecimalFloat{0, 0};
    return true;
}

char* PlainNumber::write_reader_text(char* out) const {
    std::memcpy(out, text.data(), text.size());
    // One character replaces one, so comma_at, an index into `text`, holds for the output too and
    // the length stays the same.
    if (comma_at != std::string_view::npos) out[comma_at] = '.';
    return out + text.size();
}

std::string PlainNumber::reader_text() const {
    std::string reader(text.size(), ' ');
    write_reader_text(reader.data());
    return reader;
}

}  // namespace tolvane
