#pragma once

#include <cstddef>
#include <cstdint>

#include "input/field_text.h"

namespace tolvane {

// How a number token gives its exponent: none; an exponent letter, alone or
// followed by digits with an optional sign ("1E", "1E5", "1D-5"); or a sign
// right after the mantissa followed by digits ("1+5").
enum class ExponentForm : std::uint8_t { none, letter, sign };

// What the scanner found in one number token: where it ends, whether its
// characters pass, and its parts as far as they have the form of a number
// (an optional sign, a mantissa of digits with at most one point, an optional
// exponent). Positions are indices into the field.
struct NumberToken {
    std::size_t end = 0;            // the terminator, or FieldText::size
    std::size_t form_end = 0;       // just past the last character that fits the form
    bool well_formed = false;       // false: the characters fail the scan (a syntax error)
    bool number_form = false;       // well formed, and the form runs up to the terminator
    bool ends_in_asterisk = false;  // the token is a repeat count

    bool negative = false;  // the leading sign
    // Mantissa: from mantissa_begin to mantissa_end, digits and at most one point.
    std::size_t mantissa_begin = 0;
    std::size_t mantissa_end = 0;
    bool has_point = false;
    int integer_digits = 0;      // digits before the point
    int fraction_digits = 0;     // digits after it
    int significant_digits = 0;  // digits from the first nonzero one on
    // The significant digits as an integer, while there are at most 19.
    std::uint64_t significand = 0;

    ExponentForm exponent_form = ExponentForm::none;
    bool exponent_signed = false;  // a sign stands before the exponent's digits
    bool exponent_negative = false;
    int exponent_digits = 0;
    int exponent_significant_digits = 0;  // without the leading zeros
    // The exponent's magnitude, while it has at most exponent_value_digits
    // significant digits.
    int exponent_value = 0;
    static constexpr int exponent_value_digits = 6;
};

// Scans the token starting at `start` up to its terminator (blank, tab, comma,
// slash, right parenthesis, asterisk or the end of the field). The character
// checks are made left to right, so the first offending character decides: a
// character that belongs to no number, a second sign before a digit, a second
// point, a second exponent letter or one before any digit, or no digit after
// the last sign.
NumberToken scan_number_token(const FieldText& field, std::size_t start);

// True for a token before an asterisk that is an optional sign and decimal
// digits whose value fits a signed 32-bit integer.
inline bool is_repeat_count(const NumberToken& token) {
    if (!token.number_form || token.has_point || token.exponent_form != ExponentForm::none) return false;
    constexpr std::uint64_t limit = std::uint64_t{1} << 31;
    if (token.significant_digits > 10) return false;
    return token.negative ? token.significand <= limit : token.significand < limit;
}

}  // namespace tolvane
