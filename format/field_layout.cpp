/*
 * Writes whole fields of asterisks, right-justified text or a non-finite name; text longer than
 * its field becomes asterisks.
 */
#include "format/field_layout.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace tolvane {

void fill_asterisks(char* out, int width) {
    // A negative width would convert to a huge size.
    if (width > 0) std::memset(out, '*', static_cast<std::size_t>(width));
}

void place_right_justified(const char* text, int length, int width, char* out) {
    if (char* p = begin_right_justified(length, width, out)) {
        copy_short(p, text, length);
    }
}

void place_non_finite(float value, int width, char* out) {
    // The leading blank counts towards the length, so NaN needs 4 columns and -Infinity 10.
    std::string_view text = std::isnan(value) ? " NaN" : value > 0 ? " Infinity" : " -Infinity";
    const auto length = static_cast<int>(text.size());
    if (length > width) {
        fill_asterisks(out, width);
        return;
    }
    std::memcpy(out, text.data(), text.size());
    std::memset(out + length, ' ', static_cast<std::size_t>(width - length));
}

}  // namespace tolvane
