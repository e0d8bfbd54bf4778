#include "batch/results_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <vector>

#include "app/concentration_text.h"

namespace tolvane {

namespace {

constexpr std::string_view results_columns =
    "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,"
    "beyond_regression,concentration,concentration_text,status";
constexpr std::size_t model_columns = 5;  // total_use to concentration_text

void append_number(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void append_status(std::string& out, const ScreenedFields& fields,
                   const std::array<std::string, numeric_field_count>& cell_problems) {
    if (fields.errors == 0 && std::ranges::all_of(cell_problems, &std::string::empty)) {
        out += "ok";
        return;
    }
    bool first = true;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        const std::string_view message = cell_problems[i].empty() ? fields.messages[i] : cell_problems[i];
        if (message.empty()) continue;
        if (!first) out += "; ";
        first = false;
        out += column_name(numeric_columns[i]);
        out += ": ";
        out += message;
    }
}

void append_carried(std::string& out, std::span<const std::string> cells, const TableColumns& columns) {
    for (const std::size_t cell : columns.carried) {
        out += ',';
        if (cell < cells.size()) append_csv_cell(out, cells[cell]);
    }
}

}  // namespace

void append_csv_cell(std::string& out, std::string_view cell) {
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

namespace {

// The shorter of the plain and the exponent text of the value's fewest
// digits, built from its shortest exponent form.
void append_fewest_digits(std::string& out, float value) {
    char scientific[32];
    const auto end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const std::string_view shortest(scientific, static_cast<std::size_t>(end - scientific));
    const std::size_t e = shortest.find('e');
    if (e == std::string_view::npos) {  // inf, nan
        out += shortest;
        return;
    }
    // The same digits without the exponent: zeros after them or in front.
    const bool negative = shortest[0] == '-';
    std::string digits;
    for (const char c : shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(shortest.data() + e + 1 + (shortest[e + 1] == '+' ? 1 : 0),
                    shortest.data() + shortest.size(), exponent);
    const int whole_digits = exponent + 1;
    std::string plain = negative ? "-" : "";
    if (whole_digits <= 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-whole_digits), '0');
        plain += digits;
    } else if (static_cast<std::size_t>(whole_digits) >= digits.size()) {
        plain += digits;
        plain.append(static_cast<std::size_t>(whole_digits) - digits.size(), '0');
    } else {
        plain += std::string_view(digits).substr(0, static_cast<std::size_t>(whole_digits));
        plain += '.';
        plain += std::string_view(digits).substr(static_cast<std::size_t>(whole_digits));
    }
    if (plain.size() <= shortest.size()) {
        out += plain;
    } else {
        out += shortest;
    }
}

}  // namespace

void append_shortest(std::string& out, float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // The plain form writes an integer's exact digits: from eight of them on,
    // fewer may read back to the same value ("497655870", not 497655872).
    constexpr std::size_t exact_digits_at_most = 7;
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.find_first_of(".e") == std::string_view::npos && text.size() - sign > exact_digits_at_most) {
        append_fewest_digits(out, value);
        return;
    }
    out += text;
}

void append_results_header(std::string& out, std::span<const std::string> header,
                           const TableColumns& columns) {
    out += results_columns;
    append_carried(out, header, columns);
    out += '\n';
}

void append_results_row(std::string& out, std::uint64_t row_number, std::span<const std::string> cells,
                        const TableColumns& columns, const ScreenedRow& row) {
    append_number(out, row_number);
    out += ',';
    append_csv_cell(out, field_cell(columns, cells, Column::chemical));
    const ScreeningInputs& in = row.fields.inputs;
    const float values[numeric_field_count] = {in.application_rate, in.applications, in.koc, in.half_life};
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        out += ',';
        if (row.fields.statuses[i] != FieldStatus::refused) append_shortest(out, values[i]);
    }
    if (row.accepted) {
        out += ',';
        append_shortest(out, row.result.total_use);
        out += ',';
        append_shortest(out, row.result.leaching_index);
        out += row.result.koc_out_of_range ? ",yes," : ",no,";
        append_shortest(out, row.result.concentration);
        out += ',';
        out += concentration_text(row.result.concentration);
    } else {
        out.append(model_columns, ',');
    }
    out += ',';
    // A status may quote a cell, commas and quotes and all.
    std::string status;
    append_status(status, row.fields, row.cell_problems);
    append_csv_cell(out, status);
    append_carried(out, cells, columns);
    out += '\n';
}

void append_malformed_row(std::string& out, std::uint64_t row_number, std::span<const std::string> cells,
                          const TableColumns& columns, std::string_view fault) {
    append_number(out, row_number);
    out += ',';
    append_csv_cell(out, field_cell(columns, cells, Column::chemical));
    out.append(numeric_field_count + model_columns + 1, ',');
    append_csv_cell(out, fault);
    append_carried(out, cells, columns);
    out += '\n';
}

}  // namespace tolvane
