/*
 * Builds the results table as CSV text, appended to a string the caller owns: a header line, then
 * a line for each screened or malformed row. The three line writers put out the same columns in
 * the same order, with empty cells where a value is absent, so a column added to one must be added
 * to the others. The column map, and whether there is a threshold, have to be the same for header
 * and rows, or the lines no longer match.
 */
#include "batch/results_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "app/concentration_text.h"
#include "base/shortest_float.h"
#include "batch/byte_search.h"
#include "summary/summary_rows.h"

namespace tolvane {

namespace {

constexpr std::string_view results_columns =
    "row,chemical,rate,applications,koc,half_life,total_use,leaching_index,"
    "beyond_regression,concentration,concentration_text,status";
// Must match the names above: a refused or malformed row puts out this many empty cells.
constexpr std::size_t model_columns = 5;  // total_use to concentration_text

// The room the numbers of a row take at most, from the rate's comma to the
// end of the concentration's text: every shortest decimal is given its full
// room, whatever the ones before it took.
constexpr std::size_t comma_and_number = 1 + shortest_float_buffer_size;
// Total use and leaching index, ",yes," or ",no,", the concentration, then
// its text behind a comma.
constexpr std::size_t model_numbers_room = 2 * comma_and_number + std::string_view(",yes,").size() +
                                           shortest_float_buffer_size + 1 + concentration_text_room;
constexpr std::size_t row_numbers_room = numeric_field_count * comma_and_number + model_numbers_room;

// Writes the row's numbers, from the rate to the concentration's text, each
// behind its comma, into `out` (row_numbers_room characters). Written into
// one buffer and appended at once: appended one by one, each would be a copy
// of its own.
char* write_row_numbers(char* out, const ScreenedRow& row) {
    const ScreeningInputs& in = row.fields.inputs;
    const float values[numeric_field_count] = {in.application_rate, in.applications, in.koc, in.half_life};
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        *out++ = ',';
        // The comma is already out, so a refused field leaves an empty cell and the later values
        // keep their columns.
        if (row.fields.statuses[i] == FieldStatus::refused) continue;
        const DecimalFloat known = row.shortest_inputs[i];
        // The digits known from the cell carry no sign, so it is taken from the value. A
        // significand of 0 means the digits have to be worked out.
        out = known.significand != 0 ? write_decimal(out, std::signbit(values[i]), known)
                                     : write_shortest(out, values[i]);
    }
    // Five commas and no values; the caller adds the one before the status.
    if (!row.accepted) return std::fill_n(out, model_columns, ',');
    *out++ = ',';
    out = write_shortest(out, row.result.total_use);
    *out++ = ',';
    out = write_shortest(out, row.result.leaching_index);
    // This text brings the commas on both sides, which is why neither number next to it writes
    // one.
    const std::string_view beyond = row.result.koc_out_of_range ? ",yes," : ",no,";
    out = std::copy(beyond.begin(), beyond.end(), out);
    out = write_shortest(out, row.result.concentration);
    *out++ = ',';
    return write_concentration_text(out, row.concentration);
}

void append_number(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so to_chars can't run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

bool status_ok(const ScreenedFields& fields,
               const std::array<std::string, numeric_field_count>& cell_problems) {
    return fields.errors == 0 && std::ranges::all_of(cell_problems, &std::string::empty);
}

}  // namespace

void append_status(std::string& out, const ScreenedFields& fields,
                   const std::array<std::string, numeric_field_count>& cell_problems) {
    if (status_ok(fields, cell_problems)) {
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

namespace {

void append_carried(std::string& out, std::span<const std::string_view> cells, const TableColumns& columns) {
    for (const std::size_t cell : columns.carried) {
        out += ',';
        // A record may have fewer cells than the header. The comma still goes out, so the columns
        // after it stay in place.
        if (cell < cells.size()) append_csv_cell(out, cells[cell]);
    }
}

}  // namespace

void append_csv_cell(std::string& out, std::string_view cell) {
    constexpr StopBytes needs_quotes = stop_bytes({',', '"', '\r', '\n'});
    // The search returns the cell's length when no byte calls for quotes, and the cell is then
    // copied whole.
    if (find_stop_byte(cell, 0, needs_quotes) == cell.size()) {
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

void append_results_header(std::string& out, std::span<const std::string> header, const TableColumns& columns,
                           std::optional<double> threshold) {
    out += results_columns;
    if (threshold) out += ",above_threshold";
    // append_carried takes views, and these point into `header`, which outlives the call.
    const std::vector<std::string_view> header_cells(header.begin(), header.end());
    append_carried(out, header_cells, columns);
    out += '\n';
}

void append_results_row(std::string& out, std::uint64_t row_number, std::span<const std::string_view> cells,
                        const TableColumns& columns, const ScreenedRow& row,
                        std::optional<double> threshold) {
    append_number(out, row_number);
    out += ',';
    append_csv_cell(out, field_cell(columns, cells, Column::chemical));
    char numbers[row_numbers_room];
    // Only the part written is appended; the rest of the buffer is never set.
    out.append(numbers, static_cast<std::size_t>(write_row_numbers(numbers, row) - numbers));
    out += ',';
    if (status_ok(row.fields, row.cell_problems)) {
        out += "ok";
    } else {
        // A status may quote a cell, commas and quotes and all.
        std::string status;
        append_status(status, row.fields, row.cell_problems);
        append_csv_cell(out, status);
    }
    if (threshold) {
        out += ',';
        if (row.accepted) out += above_threshold(row.result.concentration, *threshold) ? "yes" : "no";
    }
    append_carried(out, cells, columns);
    out += '\n';
}

void append_malformed_row(std::string& out, std::uint64_t row_number, std::span<const std::string_view> cells,
                          const TableColumns& columns, std::string_view fault,
                          std::optional<double> threshold) {
    append_number(out, row_number);
    out += ',';
    append_csv_cell(out, field_cell(columns, cells, Column::chemical));
    // Nine empty cells, four inputs and five model columns, take ten commas, the last of which
    // opens the status.
    out.append(numeric_field_count + model_columns + 1, ',');
    append_csv_cell(out, fault);
    // Keeps the threshold column, left empty, so that the carried columns line up with the header.
    if (threshold) out += ',';
    append_carried(out, cells, columns);
    out += '\n';
}

}  // namespace tolvane
