#include "input/number_token.h"

#include <cstdint>

#include "input/number_characters.h"

namespace tolvane {

NumberTokenScan scan_number_token(const FieldText& field, std::size_t start) {
    // digit_needed: no digit since the start or since the last sign.
    // sign_pending: a sign came and no digit after it yet.
    bool digit_needed = true;
    bool sign_pending = false;
    bool seen_point = false;
    bool seen_exponent_letter = false;
    std::size_t i = start;
    for (; i < FieldText::size; ++i) {
        switch (number_character_class(field[i])) {
            case digit_character:
                digit_needed = false;
                sign_pending = false;
                break;
            case sign_character:
                if (sign_pending) return {i, false};
                digit_needed = true;
                sign_pending = true;
                break;
            case point_character:
                if (seen_point) return {i, false};
                seen_point = true;
                break;
            case exponent_letter_character:
                if (seen_exponent_letter || digit_needed) return {i, false};
                seen_exponent_letter = true;
                break;
            case terminator_character:
                return {i, !digit_needed};
            default:
                return {i, false};
        }
    }
    return {i, !digit_needed};
}

bool is_repeat_count(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && is_sign_character(token[i])) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size()) return false;
    // Saturates just above the largest magnitude any count may have, so an
    // arbitrarily long digit string cannot overflow.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!is_digit_character(token[i])) return false;
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > limit) magnitude = limit + 1;
    }
    return negative ? magnitude <= limit : magnitude < limit;
}

}  // namespace tolvane
