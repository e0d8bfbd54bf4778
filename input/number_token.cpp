#include "input/number_token.h"

#include "input/number_characters.h"
#include <cstddef>

namespace tolvane {

namespace number_scan {

// From the token's start (such tokens are rare: most are mistakes).
// digit_needed: no digit since the start or since the last sign;
// sign_pending: a sign came and no digit after it yet.
CharacterCheck check_characters(const FieldText& field, std::size_t start) {
    bool digit_needed = true;
    bool sign_pending = false;
    bool seen_point = false;
    bool seen_exponent_letter = false;
    std::size_t i = start;
    for (; i < field_end; ++i) {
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

}  // namespace number_scan

}  // namespace tolvane
