#include "input/field_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvane {

FieldText field_text_from(std::string_view text) {
    FieldText field;
    const std::size_t n = std::min(text.size(), FieldText::size);
    std::copy_n(text.data(), n, field.chars.data());
    return field;
}

bool is_blank(const FieldText& field) { return trim_trailing_blanks(field).empty(); }

std::string_view trim_trailing_blanks(const FieldText& field) {
    // Most of a field is padding: skip it eight blanks at a time.
    constexpr std::uint64_t eight_blanks = 0x2020202020202020;
    const char* data = field.chars.data();
    std::size_t end = FieldText::size;
    while (end >= sizeof eight_blanks) {
        std::uint64_t word;
        std::memcpy(&word, data + end - sizeof word, sizeof word);
        if (word != eight_blanks) break;
        end -= sizeof word;
    }
    while (end > 0 && data[end - 1] == ' ') --end;
    return {data, end};
}

std::string_view left_adjusted(const FieldText& field) {
    std::string_view v = trim_trailing_blanks(field);
    const std::size_t first = v.find_first_not_of(' ');
    return first == std::string_view::npos ? v.substr(0, 0) : v.substr(first);
}

}  // namespace tolvane
