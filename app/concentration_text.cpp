#include "app/concentration_text.h"

#include <algorithm>
#include <string_view>

#include "format/render.h"

namespace tolvane {

char* write_concentration_text(char* out, float concentration) {
    // The result record's ES10.2 field without the blanks around it: the
    // record's " Infinity" is "Infinity" here.
    constexpr int width = concentration_text_room;
    char field[width];
    render_scientific(concentration, width, 2, field);
    const std::string_view rendered(field, width);
    const std::size_t first = std::min(rendered.find_first_not_of(' '), rendered.size());
    const std::size_t end = std::max(rendered.find_last_not_of(' ') + 1, first);
    return std::copy(rendered.begin() + first, rendered.begin() + end, out);
}

std::string concentration_text(float concentration) {
    char text[concentration_text_room];
    return std::string(text, write_concentration_text(text, concentration));
}

}  // namespace tolvane
