#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_fields.h"

namespace tolvane {

// The columns a table must have, in the order of the results.
enum class Column : std::uint8_t { chemical, rate, applications, koc, half_life };
inline constexpr std::size_t required_column_count = 5;
inline constexpr std::array<std::string_view, required_column_count> required_column_names{
    "chemical", "rate", "applications", "koc", "half_life"};

constexpr std::string_view column_name(Column column) {
    return required_column_names[static_cast<std::size_t>(column)];
}

// The column of each numeric field, in the order in which a press of "run"
// reads them (app/screen_fields.h).
inline constexpr std::array<Column, numeric_field_count> numeric_columns{Column::rate, Column::applications,
                                                                         Column::koc, Column::half_life};

struct TableColumns {
    // Where each required column stands in a record, indexed by Column.
    std::array<std::size_t, required_column_count> required{};
    std::vector<std::size_t> carried;  // every other column, left to right
    std::size_t count = 0;             // cells a record must have
};

// The cell of a record that holds `column`.
constexpr std::size_t cell_of(const TableColumns& columns, Column column) {
    return columns.required[static_cast<std::size_t>(column)];
}

// Finds the columns by their header names: any order, any letter case,
// blanks around a name ignored. Empty when found; otherwise the reason, such
// as "no column named half_life".
std::string find_columns(std::span<const std::string> header, TableColumns& columns);

}  // namespace tolvane
