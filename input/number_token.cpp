#include "input/number_token.h"

#include <cstdint>

namespace tolvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

bool is_number_terminator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '/' || c == ')' || c == '*';
}

bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

NumberTokenScan scan_number_token(const FieldText& field, std::size_t start) {
    // digit_needed: no digit since the start or since the last sign.
    // sign_pending: a sign came and no digit after it yet.
    bool digit_needed = true;
    bool sign_pending = false;
    bool seen_point = false;
    bool seen_exponent_letter = false;
    std::size_t i = start;
    for (; i < FieldText::size && !is_number_terminator(field[i]); ++i) {
        const char c = field[i];
        if (is_digit(c)) {
            digit_needed = false;
            sign_pending = false;
        } else if (is_sign(c)) {
            if (sign_pending) return {i, false};
            digit_needed = true;
            sign_pending = true;
        } else if (c == '.') {
            if (seen_point) return {i, false};
            seen_point = true;
        } else if (is_exponent_letter(c)) {
            if (seen_exponent_letter || digit_needed) return {i, false};
            seen_exponent_letter = true;
        } else {
            return {i, false};
        }
    }
    return {i, !digit_needed};
}

bool is_repeat_count(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && is_sign(token[i])) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size()) return false;
    // Saturates just above the largest magnitude any count may have, so an
    // arbitrarily long digit string cannot overflow.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!is_digit(token[i])) return false;
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > limit) magnitude = limit + 1;
    }
    return negative ? magnitude <= limit : magnitude < limit;
}

}  // namespace tolvane
