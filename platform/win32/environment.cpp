#include "platform/environment.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tolvane {

// Windows compares variable names without regard to case already, and keeps
// one spelling of each.
std::optional<std::string> environment_value_any_case(std::string_view name) {
    const std::string variable(name);
    std::string value(256, '\0');
    DWORD length =
        ::GetEnvironmentVariableA(variable.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length >= value.size()) {  // too small: length is the size it needs
        value.resize(length);
        length = ::GetEnvironmentVariableA(variable.c_str(), value.data(), length);
    }
    if (length == 0 || length >= value.size()) return std::nullopt;  // unset, empty, or changed
    value.resize(length);
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

}  // namespace tolvane
