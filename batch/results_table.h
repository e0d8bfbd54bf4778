#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/screen_fields.h"
#include "base/shortest_float.h"
#include "batch/table_columns.h"
#include "model/screening.h"
#include "report/run_block.h"

namespace tolvane {

// One table row as screened: the accepted ones also carry the model's answer.
struct ScreenedRow {
    ScreenedFields fields;
    // Why a cell is no plain number; such a field is refused, and its status
    // shows this in place of the dialog's message.
    std::array<std::string, numeric_field_count> cell_problems;
    ScreeningResult result;
    bool accepted = false;
    // The concentration as the report's result record shows it, rendered
    // once for the report, the results and the summary page.
    ConcentrationField concentration{};
    // The shortest decimal of each numeric value where its cell showed it
    // (see read_plain_number); significand 0 where it is worked out from the value.
    std::array<DecimalFloat, numeric_field_count> shortest_inputs{};
};

// A cell of CSV, in double quotes (quotes doubled) when it holds a comma, a
// quote or a line end.
void append_csv_cell(std::string& out, std::string_view cell);

// The fields' messages of a refused row ("koc: number reqd; half_life: must
// be > 0"), a refused cell's reason in place of its field's message, or "ok".
void append_status(std::string& out, const ScreenedFields& fields,
                   const std::array<std::string, numeric_field_count>& cell_problems);

// The results' header line: row, chemical, the four values, total_use,
// leaching_index, beyond_regression, concentration, concentration_text,
// status, above_threshold (only with a threshold), then the names of the
// carried columns.
void append_results_header(std::string& out, std::span<const std::string> header, const TableColumns& columns,
                           std::optional<double> threshold = std::nullopt);

// The results line of a well-formed row. A field that was refused leaves its
// value empty, and a refused row all the model's columns. With a threshold,
// above_threshold is "yes" when the concentration is above it, "no" when
// not, and empty for a refused row.
void append_results_row(std::string& out, std::uint64_t row_number, std::span<const std::string_view> cells,
                        const TableColumns& columns, const ScreenedRow& row,
                        std::optional<double> threshold = std::nullopt);

// The results line of a record that could not be taken apart: its number,
// the chemical when the record has that cell, and what is wrong with it.
void append_malformed_row(std::string& out, std::uint64_t row_number, std::span<const std::string_view> cells,
                          const TableColumns& columns, std::string_view fault,
                          std::optional<double> threshold = std::nullopt);

}  // namespace tolvane
