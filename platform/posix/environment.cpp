/*
 * Finds a variable by walking the whole environment, because getenv would match only one exact
 * spelling. The candidates are views into the environment's own strings, and just the chosen value
 * is copied, once its blanks are stripped.
 */
#include "platform/environment.h"

#include <unistd.h>
#include <cstddef>

namespace tolvane {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_any_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

std::string_view without_surrounding_blanks(std::string_view v) {
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // For "  ab " the first nonblank is at 2 and the last at 3, which gives length 2.
    return v.substr(first, v.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::string> environment_value_any_case(std::string_view name) {
    std::optional<std::string_view> found;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view entry_name = text.substr(0, equals);
        if (!equal_any_case(entry_name, name)) continue;
        const std::string_view value = text.substr(equals + 1);
        if (entry_name == name) {
            found = value;
            break;
        }
        // Keeps the first inexact match but goes on looking, as the exact spelling may still
        // follow.
        if (!found) found = value;
    }
    // Tested before stripping, so a value of blanks alone counts as set and returns an empty
    // string.
    if (!found || found->empty()) return std::nullopt;
    return std::string(without_surrounding_blanks(*found));
}

}  // namespace tolvane
