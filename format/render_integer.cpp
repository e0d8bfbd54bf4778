/*
 * Writes a 32-bit integer in decimal, building the text backward from the end of a local buffer
 * before placing it in the caller's field.
 */
#include "format/decimal_digits.h"
#include "format/field_layout.h"
#include "format/render.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvane {

void render_integer(std::int32_t value, int width, char* out) {
    if (width <= 0) return;
    // Unsigned arithmetic so that -2147483648 has a magnitude too.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
    // The longest text, -2147483648, takes 11 characters.
    char buffer[12];
    char* end = buffer + sizeof buffer;
    char* first = write_digits_backward(magnitude, 1, end);
    if (value < 0) *--first = '-';
    place_right_justified(first, static_cast<int>(end - first), width, out);
}

std::string render_integer(std::int32_t value, int width) {
    // A negative width cast to size_t would be huge, so it gives an empty string.
    std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    render_integer(value, width, field.data());
    return field;
}

}  // namespace tolvane
