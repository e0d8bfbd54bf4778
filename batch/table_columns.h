#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// What the command line says about the columns: a field taken from a column
// with another header (--column koc="Koc (mL/g)"), or given one text for
// every row (--set rate=1).
struct ColumnChoices {
    std::array<std::string, required_column_count> headers;  // empty: the field's own name
    std::array<std::optional<std::string>, required_column_count> set_texts;
};

// The field that a --column or --set names ("koc", any letter case).
std::optional<Column> column_named(std::string_view field);

struct TableColumns {
    // Where each required column stands in a record, indexed by Column; a
    // field set for the whole run stands in no cell.
    std::array<std::size_t, required_column_count> required{};
    std::array<std::optional<std::string>, required_column_count> set_texts;
    std::vector<std::size_t> carried;  // every other column, left to right
    std::size_t count = 0;             // cells in the header
};

// The text of `column` in a record: the text set for the run, the record's
// cell, or empty for a short record that ends before it. (Inline: it is
// asked a handful of times for every row.)
inline std::string_view field_cell(const TableColumns& columns, std::span<const std::string_view> cells,
                                   Column column) {
    const auto field = static_cast<std::size_t>(column);
    if (columns.set_texts[field]) return *columns.set_texts[field];
    const std::size_t cell = columns.required[field];
    return cell < cells.size() ? cells[cell] : std::string_view{};
}

// Finds the columns by their header names: any order, any letter case,
// blanks around a name ignored. Empty when found; otherwise the reason, such
// as "no columns named koc, half_life (the header has: chemical, rate,
// applications, Koc (mL/g))", naming every missing column at once.
std::string find_columns(std::span<const std::string> header, const ColumnChoices& choices,
                         TableColumns& columns);

}  // namespace tolvane
