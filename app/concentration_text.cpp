#include "app/concentration_text.h"

#include <algorithm>
#include <string_view>

namespace tolvane {

char* write_concentration_text(char* out, const ConcentrationField& field) {
    // The result record's ES10.2 field without the blanks around it: the
    // record's " Infinity" is "Infinity" here.
    const std::string_view rendered(field.text.data(), field.text.size());
    const std::size_t first = std::min(rendered.find_first_not_of(' '), rendered.size());
    const std::size_t end = std::max(rendered.find_last_not_of(' ') + 1, first);
    return std::copy(rendered.begin() + first, rendered.begin() + end, out);
}

std::string concentration_text(float concentration) {
    return concentration_text(concentration_field(concentration));
}

std::string concentration_text(const ConcentrationField& field) {
    char text[concentration_text_room];
    return std::string(text, write_concentration_text(text, field));
}

}  // namespace tolvane
