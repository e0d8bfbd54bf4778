#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/number_cell.h"
#include "batch/table_columns.h"
#include "platform/clock.h"
#include "summary/summary_rows.h"

namespace tolvane {

// A row as the reader gave it: its cells in the chunk, and what is wrong with
// the record when it could not be taken apart.
struct ChunkRow {
    std::uint64_t number = 0;  // the data row's number in the input
    std::size_t first_cell = 0;
    std::size_t cell_count = 0;
    std::string fault;  // empty for a well-formed record
    // Out: where the row's results line and run block end in the chunk's
    // outputs, so that they can be written out in pieces of whole rows.
    std::size_t results_end = 0;
    std::size_t report_end = 0;
};

// What the summary page gets of a row, in row order.
using SummaryEntry = std::variant<ScreenedChemical, RejectedRow>;

// A run of consecutive data rows, screened as a whole on any thread: the rows
// and the time they are stamped with go in, the results lines, the run blocks
// and the counts come out. Its buffers are kept from one use to the next, so
// that screening a chunk allocates nothing once they have grown.
struct RowChunk {
    // In: the rows.
    std::vector<std::string> cells;  // the cells of all rows, one after another
    std::size_t cell_count = 0;      // cells in use; the rest are buffers kept
    std::vector<ChunkRow> rows;
    std::size_t row_count = 0;  // rows in use
    std::size_t text_size = 0;  // bytes in the cells in use
    LocalTime stamp{};          // the time line of every run block

    // Out: what screening made of them.
    std::string results;  // one results line a row
    std::string report;   // the accepted rows' run blocks, no banner
    std::uint64_t screened = 0;
    std::uint64_t rejected = 0;
    std::vector<SummaryEntry> summary;  // only when the run makes a summary page
};

void clear_chunk(RowChunk& chunk);

// Adds a row to the chunk: its cells copied, so that the reader may go on.
void add_chunk_row(RowChunk& chunk, std::uint64_t number, std::span<const std::string> cells,
                   std::string_view fault);

std::span<const std::string> row_cells(const RowChunk& chunk, const ChunkRow& row);

// How every row of a run is screened.
struct RowScreening {
    const TableColumns* columns = nullptr;
    DecimalMark decimal_mark = DecimalMark::point;
    bool dialog_reading = false;      // every cell read as a dialog field
    bool with_report = false;         // accepted rows get run blocks
    bool with_summary = false;        // rows go to the summary page too
    std::optional<double> threshold;  // adds above_threshold to the results
};

// Screens every row of the chunk, each from fresh inputs, into its results,
// report and summary entries. Touches nothing but the chunk: any number of
// chunks may be screened at once.
void screen_chunk(const RowScreening& how, RowChunk& chunk);

}  // namespace tolvane
