#include "batch/table_columns.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr std::size_t not_found = static_cast<std::size_t>(-1);

std::string_view without_blanks(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

bool same_name(std::string_view header_name, std::string_view wanted) {
    const std::string_view name = without_blanks(header_name);
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace

std::string find_columns(std::span<const std::string> header, TableColumns& columns) {
    columns = TableColumns{};
    columns.count = header.size();
    columns.required.fill(not_found);
    for (std::size_t cell = 0; cell < header.size(); ++cell) {
        bool required = false;
        for (std::size_t r = 0; r < required_column_names.size(); ++r) {
            if (!same_name(header[cell], required_column_names[r])) continue;
            if (columns.required[r] != not_found) {
                return "more than one column named " + std::string(required_column_names[r]);
            }
            columns.required[r] = cell;
            required = true;
        }
        if (!required) columns.carried.push_back(cell);
    }
    for (std::size_t r = 0; r < required_column_names.size(); ++r) {
        if (columns.required[r] == not_found) {
            return "no column named " + std::string(required_column_names[r]);
        }
    }
    return {};
}

}  // namespace tolvane
