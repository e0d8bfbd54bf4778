#include "app/concentration_text.h"

#include <algorithm>
#include <array>

#include "format/format_record.h"
#include "format/edit_descriptor.h"

namespace tolvane {

namespace {

constexpr std::array result_format{descriptor::ES(10, 2)};

}  // namespace

std::string concentration_text(float concentration) {
    const FieldValue value = concentration;
    std::string rendered = format_record(result_format, {&value, 1});
    rendered.erase(0, std::min(rendered.find_first_not_of(' '), rendered.size()));
    // " Infinity " keeps a blank behind it; the field shows none.
    rendered.erase(std::min(rendered.find_last_not_of(' ') + 1, rendered.size()));
    return rendered;
}

}  // namespace tolvane
