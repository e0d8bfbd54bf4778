#include "input/read_free_form_real.h"

#include <cstddef>
#include <optional>

#include "input/convert_number_token.h"
#include "input/number_token.h"
#include "input/plain_decimal.h"

namespace tolvane {

namespace {

constexpr std::size_t field_end = FieldText::size;

bool is_skipped_before_value(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Between the parts of a parenthesised pair carriage returns are allowed too.
bool is_pair_separator(char c) { return is_skipped_before_value(c) || c == '\r'; }

bool is_logical_letter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }

float logical_value(char letter) { return letter == 'T' || letter == 't' ? -1.0f : 0.0f; }

std::size_t skip(const FieldText& field, std::size_t pos, bool (*skipped)(char)) {
    while (pos < field_end && skipped(field[pos])) ++pos;
    return pos;
}

// The string is never converted: a complete one is a conversion error, one
// cut short by the end of the field, a line feed or a NUL a syntax error.
ReadStatus read_quoted_string(const FieldText& field, std::size_t opening) {
    const char quote = field[opening];
    std::size_t pos = opening + 1;
    while (pos < field_end) {
        const char c = field[pos];
        if (c == '\n' || c == '\0') return ReadStatus::syntax_error;
        if (c == quote) {
            if (pos + 1 < field_end && field[pos + 1] == quote) {
                pos += 2;  // a doubled quote stands for one
                continue;
            }
            return ReadStatus::conversion_error;
        }
        ++pos;
    }
    return ReadStatus::syntax_error;
}

// The part of a pair after its first number, starting at that number's
// terminator: a comma, a second number (checked, never converted) and `)`.
// A pair that reaches the end of the field before its `)`, including one whose
// first number is followed only by blanks, is incomplete and treated like a
// wrong closing part: syntax error, the first number stays stored, so that
// the caller rejects the field.
ReadStatus check_pair_closing(const FieldText& field, std::size_t pos) {
    pos = skip(field, pos, is_pair_separator);
    if (pos == field_end || field[pos] != ',') return ReadStatus::syntax_error;
    pos = skip(field, pos + 1, is_pair_separator);

    // Second number: optional sign, digits, optionally a point and digits,
    // optionally an exponent letter and digits. Every "digits" here means one
    // or more, and no sign may follow the exponent letter.
    const NumberToken second = scan_number_token(field, pos);
    if (second.integer_digits == 0 || (second.has_point && second.fraction_digits == 0))
        return ReadStatus::syntax_error;
    if (second.exponent_form == ExponentForm::sign) return ReadStatus::syntax_error;
    if (second.exponent_form == ExponentForm::letter &&
        (second.exponent_signed || second.exponent_digits == 0)) {
        return ReadStatus::syntax_error;
    }
    pos = skip(field, second.form_end, is_pair_separator);
    if (pos == field_end || field[pos] != ')') return ReadStatus::syntax_error;
    return ReadStatus::ok;
}

// Every field the shortcut does not take, read in full from `pos`, where
// only blanks stand before.
[[gnu::noinline]] ReadStatus read_any_value(const FieldText& field, std::size_t pos, float& target) {
    // One value is read per pass. A repeat count or an opening parenthesis
    // moves on to the value after it, so a pass always starts further right
    // than the one before and any chain of counts ends at the field's end.
    bool in_pair = false;  // the value is the first number of a parenthesised pair
    for (;;) {
        pos = skip(field, pos, is_skipped_before_value);
        if (pos == field_end) return ReadStatus::end_of_field;

        const char first = field[pos];
        switch (first) {
            case ',':  // null value
            case '/':  // end of input
                return ReadStatus::ok;
            case 'T':
            case 't':
            case 'F':
            case 'f': target = logical_value(first); return ReadStatus::ok;
            case '.':
                if (pos + 1 < field_end && is_logical_letter(field[pos + 1])) {
                    target = logical_value(field[pos + 1]);
                    return ReadStatus::ok;
                }
                break;  // a number
            case '"':
            case '\'': return read_quoted_string(field, pos);
            case ')': return ReadStatus::syntax_error;
            case '(':
                if (in_pair) return ReadStatus::syntax_error;
                in_pair = true;
                ++pos;
                continue;
            default: break;  // a number
        }

        const NumberToken token = scan_number_token(field, pos);
        if (!token.well_formed) return ReadStatus::syntax_error;
        if (token.ends_in_asterisk) {
            // The count itself is used for nothing; only its form matters.
            if (!is_repeat_count(token)) return ReadStatus::conversion_error;
            pos = token.end + 1;
            if (pos == field_end || field[pos] == ' ' || field[pos] == '\t') return ReadStatus::ok;
            in_pair = false;  // the repeated value is read on its own, rest of a pair unexamined
            // A plain number right after the count takes the shortcut too;
            // anything else, blanks included, goes round the loop.
            if (const std::optional<float> plain = read_plain_decimal(field, pos)) {
                target = *plain;
                return ReadStatus::ok;
            }
            continue;
        }
        const NumberConversion conversion = convert_number_token(token, field);
        target = conversion.value;
        if (!in_pair || conversion.status != ReadStatus::ok) return conversion.status;
        return check_pair_closing(field, token.end);
    }
}

}  // namespace

// A plain number with nothing but blanks before it takes the shortcut, kept
// apart from the full reading so that it stays small; anything it does not
// take is read in full from the same place, with the same result as without
// the shortcut.
ReadStatus read_free_form_real(const FieldText& field, float& target) {
    const std::size_t pos = skip(field, 0, is_skipped_before_value);
    if (pos < field_end) {
        if (const std::optional<float> plain = read_plain_decimal(field, pos)) {
            target = *plain;
            return ReadStatus::ok;
        }
    }
    return read_any_value(field, pos, target);
}

}  // namespace tolvane
