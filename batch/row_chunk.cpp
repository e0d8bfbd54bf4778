#include "batch/row_chunk.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/press.h"
#include "base/check.h"
#include "base/utf8.h"
#include "batch/results_table.h"
#include "input/field_text.h"
#include "platform/codepage.h"
#include "report/run_block.h"

namespace tolvane {

namespace {

// A cell as the dialog would hold it: Windows-1252, cut to 256 characters.
FieldText field_of_cell(std::string_view cell) {
    return ascii_prefix_length(cell) == cell.size() ? field_text_from(cell)
                                                    : field_text_from(utf8_to_cp1252(cell));
}

// The chemical's name as the report takes it: control characters other than
// tab become blanks, so that no line of the report breaks or hides text.
FieldText chemical_field(std::string_view cell) {
    const auto is_control = [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F';
    };
    if (std::ranges::none_of(cell, is_control)) return field_of_cell(cell);
    std::string name(cell);
    std::ranges::replace_if(name, is_control, ' ');
    return field_of_cell(name);
}

// The name as the report shows it when the chemical's cell is printable
// ASCII and tabs: the cell as it stands, cut to a field's length, without
// its trailing blanks. Any other name goes through the field.
std::optional<std::string_view> plain_shown_name(std::string_view cell) {
    const auto plain = [](char c) { return (c >= ' ' && c < '\x7F') || c == '\t'; };
    if (!std::ranges::all_of(cell, plain)) return std::nullopt;
    const std::string_view cut = cell.substr(0, FieldText::size);
    return cut.substr(0, cut.find_last_not_of(' ') + 1);  // npos + 1 is 0: all blanks
}

// `texts` are blank fields, and are left blank: a cell that the reader is
// handed as text (one the plain reading does not take) is written into its
// field and blanked again after the reading, where four fresh fields a row
// would be a kilobyte of blanks written and read.
ScreenedRow screen_cells(const RowScreening& how, std::span<const std::string_view> cells,
                         std::array<FieldText, numeric_field_count>& texts) {
    ScreenedRow screened;
    // Every row starts from fresh inputs: nothing carries over from another row.
    ReadFields read{ScreeningInputs{}, {}};
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        const std::string_view cell = field_cell(*how.columns, cells, numeric_columns[i]);
        if (how.dialog_reading) {
            read_field(field_of_cell(cell), i, read);
            continue;
        }
        // Most cells are plain numbers that the reader's shortcut takes: their
        // value is found without a text for the reader.
        if (read_plain_number(cell, how.decimal_mark, read.inputs.*numeric_values[i],
                              screened.shortest_inputs[i])) {
            continue;
        }
        // Any other plain number goes to the reader as text; any other cell
        // leaves the field blank, which the reader refuses, and says why.
        NumberCell number = read_number_cell(cell, how.decimal_mark);
        if (number.number) {
            TOLVANE_CHECK(number.number->text.size() <= FieldText::size);
            number.number->write_reader_text(texts[i].chars.data());
        } else {
            screened.cell_problems[i] = std::move(number.problem);
        }
        read_field(texts[i], i, read);
        if (number.number) std::fill_n(texts[i].chars.begin(), number.number->text.size(), ' ');
    }
    TOLVANE_ASSERT(std::ranges::all_of(texts, is_blank));
    const Press press = screen_press(read);
    screened.fields = press.fields;
    for (std::size_t i = 0; i < numeric_field_count; ++i) {
        if (!screened.cell_problems[i].empty()) screened.fields.statuses[i] = FieldStatus::refused;
    }
    screened.accepted = press.result.has_value();
    if (screened.accepted) {
        screened.result = *press.result;
        screened.concentration = concentration_field(screened.result.concentration);
    }
    return screened;
}

void screen_malformed_row(const RowScreening& how, std::span<const std::string_view> cells,
                          const ChunkRow& row, std::string_view fault, ScreenedChunk& out) {
    append_malformed_row(out.results, row.number, cells, *how.columns, fault, how.threshold);
    if (how.with_summary) {
        const std::string_view chemical = field_cell(*how.columns, cells, Column::chemical);
        out.summary.push_back(malformed_summary_entry(row.number, chemical, fault));
    }
    ++out.rejected;
}

void screen_row(const RowScreening& how, const RowChunk& chunk, const TimeRecord& time, const ChunkRow& row,
                std::span<const std::string_view> cells, ScreenedChunk& out) {
    const TableColumns& columns = *how.columns;
    if (row.fault != 0) {
        screen_malformed_row(how, cells, row, chunk.faults.at(row.fault - 1), out);
        return;
    }
    if (cells.size() > columns.count) {
        screen_malformed_row(
            how, cells, row,
            std::to_string(cells.size()) + " cells where the header has " + std::to_string(columns.count),
            out);
        return;
    }
    const ScreenedRow screened = screen_cells(how, cells, out.number_fields);
    append_results_row(out.results, row.number, cells, columns, screened, how.threshold);
    const std::string_view chemical = field_cell(columns, cells, Column::chemical);
    if (screened.accepted && how.with_report) {
        const ScreeningInputs& inputs = screened.fields.inputs;
        if (const std::optional<std::string_view> name = plain_shown_name(chemical)) {
            append_run_block(out.report, time, *name, inputs, screened.result, screened.concentration);
        } else {
            const FieldText field = chemical_field(chemical);
            append_run_block(out.report, time, trim_trailing_blanks(field), inputs, screened.result,
                             screened.concentration);
        }
    }
    if (how.with_summary) out.summary.push_back(summary_entry(row.number, chemical, screened));
    ++(screened.accepted ? out.screened : out.rejected);
}

}  // namespace

void clear_chunk(RowChunk& chunk) {
    // The text buffer is kept for the next chunk unless a long row grew it:
    // kept, such buffers would add up over the chunks in flight.
    constexpr std::size_t kept_text_capacity = 1024 * 1024;
    if (chunk.text.capacity() > kept_text_capacity) std::string().swap(chunk.text);
    chunk.text.clear();
    chunk.cell_ends.clear();
    chunk.rows.clear();
    chunk.faults.clear();
}

void add_chunk_row(RowChunk& chunk, std::uint64_t number, const RowCells& cells, std::string_view fault) {
    TOLVANE_CHECK(cells.size() <= UINT32_MAX && chunk.faults.size() < UINT32_MAX);
    ChunkRow& row = chunk.rows.emplace_back();
    row.number = number;
    row.cell_count = static_cast<std::uint32_t>(cells.size());
    if (!fault.empty()) {
        chunk.faults.emplace_back(fault);
        row.fault = static_cast<std::uint32_t>(chunk.faults.size());
    }
    // A chunk holds far less than 4 GiB: a row is at most a mebibyte, and a
    // chunk is handed over once it holds a few hundred kibibytes.
    TOLVANE_CHECK(chunk.text.size() + cells.text.size() < UINT32_MAX);
    if (cells.empty()) return;  // a record refused whole adds no text, not even a line end
    const auto row_start = static_cast<std::uint32_t>(chunk.text.size());
    chunk.text += cells.text;
    chunk.text += '\n';
    for (const std::uint32_t end : cells.ends) chunk.cell_ends.push_back(row_start + end);
}

void screen_chunk(const RowScreening& how, const RowChunk& chunk, ScreenedChunk& screened) {
    screened.results.clear();
    screened.report.clear();
    screened.row_ends.clear();
    screened.screened = 0;
    screened.rejected = 0;
    screened.summary.clear();
    screened.bytes_read = chunk.bytes_read;
    // The most the run blocks can take, reserved at once: a buffer that grows
    // block by block copies itself each time into memory touched for the
    // first time, and a fault on a fresh page can cost more than rendering
    // the blocks that fill it. Only the pages the blocks fill are touched.
    screened.report.reserve(chunk.rows.size() * max_run_block_size);
    // The same for the results lines, which hold the cells at most twice
    // over (quoted, every quote doubled) and the row's numbers; a status
    // that quotes a cell may still make them grow.
    constexpr std::size_t numbers_and_status_room = 192;
    screened.results.reserve(2 * chunk.text.size() + chunk.rows.size() * numbers_and_status_room);
    screened.row_ends.reserve(chunk.rows.size());
    screened.cells.reserve(chunk.cell_ends.size());
    // Every block of the chunk has the same time record.
    const TimeRecord time = time_record_of(chunk.stamp);
    screened.cells.clear();
    std::size_t cell_start = 0;
    for (const std::uint32_t cell_end : chunk.cell_ends) {
        TOLVANE_ASSERT(cell_start <= cell_end && cell_end < chunk.text.size());
        screened.cells.emplace_back(chunk.text.data() + cell_start, cell_end - cell_start);
        cell_start = cell_end + 1;
    }
    const std::span<const std::string_view> cells = screened.cells;
    std::size_t first_cell = 0;
    for (const ChunkRow& row : chunk.rows) {
        TOLVANE_CHECK(first_cell + row.cell_count <= cells.size());
        screen_row(how, chunk, time, row, cells.subspan(first_cell, row.cell_count), screened);
        first_cell += row.cell_count;
        screened.row_ends.push_back({row.number, screened.results.size(), screened.report.size()});
    }
}

}  // namespace tolvane
