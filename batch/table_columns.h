#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The columns a table must have, in the order of the results.
inline constexpr std::size_t chemical_column = 0;
inline constexpr std::array<std::string_view, 5> required_column_names{
    "chemical", "rate", "applications", "koc", "half_life"};

struct TableColumns {
    // Where each required column stands in a record, in the order above; the
    // numeric ones follow the order in which a press of "run" reads them.
    std::array<std::size_t, required_column_names.size()> required{};
    std::vector<std::size_t> carried;  // every other column, left to right
    std::size_t count = 0;             // cells a record must have
};

// Finds the columns by their header names: any order, any letter case,
// blanks around a name ignored. Empty when found; otherwise the reason, such
// as "no column named half_life".
std::string find_columns(std::span<const std::string> header, TableColumns& columns);

}  // namespace tolvane
