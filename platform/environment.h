#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// The value of the environment variable whose name equals `name` without
// regard to ASCII letter case, stripped of leading and trailing blanks
// (character 32 only). When the environment holds several spellings, the one
// spelled exactly as `name` wins, else the first. A variable set to nothing
// counts as not set, as on platforms where setting a variable to nothing
// removes it.
std::optional<std::string> environment_value_any_case(std::string_view name);

}  // namespace tolvane
