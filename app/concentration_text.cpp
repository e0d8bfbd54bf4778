#include "app/concentration_text.h"

#include <algorithm>
#include <string_view>

#include "format/render.h"

namespace tolvane {

std::string concentration_text(float concentration) {
    // The result record's ES10.2 field without the blanks around it: the
    // record's " Infinity" is "Infinity" here.
    constexpr int width = 10;
    char field[width];
    render_scientific(concentration, width, 2, field);
    const std::string_view rendered(field, width);
    const std::size_t first = std::min(rendered.find_first_not_of(' '), rendered.size());
    const std::size_t end = std::max(rendered.find_last_not_of(' ') + 1, first);
    return std::string(rendered.substr(first, end - first));
}

}  // namespace tolvane
