#include "input/field_text.h"

#include <algorithm>

namespace tolvane {

FieldText field_text_from(std::string_view text) {
    FieldText field;
    const std::size_t n = std::min(text.size(), FieldText::size);
    std::copy_n(text.data(), n, field.chars.data());
    return field;
}

bool is_blank(const FieldText& field) {
    return trim_trailing_blanks(field).empty();
}

std::string_view trim_trailing_blanks(const FieldText& field) {
    std::string_view v = field.view();
    const std::size_t last = v.find_last_not_of(' ');
    return last == std::string_view::npos ? v.substr(0, 0) : v.substr(0, last + 1);
}

std::string_view left_adjusted(const FieldText& field) {
    std::string_view v = trim_trailing_blanks(field);
    const std::size_t first = v.find_first_not_of(' ');
    return first == std::string_view::npos ? v.substr(0, 0) : v.substr(first);
}

}  // namespace tolvane
