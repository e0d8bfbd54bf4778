/*
 * Fits text to an exact width, padding short text with blanks in front.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "format/render.h"

namespace tolvane {

void render_text(std::string_view value, int width, char* out) {
    if (width <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    if (value.size() < w) {
        const std::size_t pad = w - value.size();
        std::memset(out, ' ', pad);
        // An empty view may hold a null pointer, which memcpy must not get.
        if (!value.empty()) std::memcpy(out + pad, value.data(), value.size());
    } else {
        // Keeps the leading characters: abcdef in width 4 gives abcd.
        std::memcpy(out, value.data(), w);
    }
}

std::string render_text(std::string_view value, int width) {
    std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    render_text(value, width, field.data());
    return field;
}

}  // namespace tolvane
