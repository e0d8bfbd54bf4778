#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_fields.h"
#include "batch/number_cell.h"
#include "batch/row_cells.h"
#include "batch/summary_output.h"
#include "batch/table_columns.h"
#include "platform/clock.h"

namespace tolvane {

// A row as the reader gave it: its cells in the chunk, right after those of
// the row before, and what is wrong with the record when it could not be
// taken apart. Small, as the other thread reads it cold.
struct ChunkRow {
    std::uint64_t number = 0;  // the data row's number in the input
    std::uint32_t cell_count = 0;
    std::uint32_t fault = 0;  // 0 for a well-formed record; else 1 + where in the chunk's faults
};

// A run of consecutive data rows as read, to be screened as a whole on any
// thread. Its buffers are kept from one use to the next.
//
// The rows' text lies end to end in one buffer: copying a row in is one
// append to memory that the next thread reads front to back, where a string
// a cell would be a scattered header and copy each, read back cold.
struct RowChunk {
    // The rows as RowCells has them, each followed by a line end: every cell
    // starts a byte after the one before it ends.
    std::string text;
    std::vector<std::uint32_t> cell_ends;  // where each cell ends in `text`
    std::vector<ChunkRow> rows;
    std::vector<std::string> faults;  // of the rows whose records could not be taken apart
    std::vector<char> input;          // the blocks of the input read for the chunk, one at a time
    LocalTime stamp{};                // the time line of every run block
    std::uint64_t bytes_read = 0;     // of the input, when the chunk was given (for progress)
};

// Where a screened row's results line and run block end in the chunk's
// outputs, so that they can be written out in pieces of whole rows.
struct ScreenedRowEnd {
    std::uint64_t number = 0;
    std::size_t results_end = 0;
    std::size_t report_end = 0;
};

// What screening made of a chunk: the results lines, the run blocks and the
// counts. Each thread screens into one of its own, reused chunk after chunk,
// so that screening allocates nothing once its buffers have grown.
struct ScreenedChunk {
    std::string results;  // one results line a row
    std::string report;   // the accepted rows' run blocks, no banner
    std::vector<ScreenedRowEnd> row_ends;
    std::uint64_t screened = 0;
    std::uint64_t rejected = 0;
    std::vector<SummaryEntry> summary;    // only when the run makes a summary page
    std::uint64_t bytes_read = 0;         // the chunk's
    std::vector<std::string_view> cells;  // the chunk's cells while it is screened
    // The numeric fields a row is read from, blank between rows.
    std::array<FieldText, numeric_field_count> number_fields;
};

void clear_chunk(RowChunk& chunk);

// Adds a row to the chunk, a copy of its cells' text.
void add_chunk_row(RowChunk& chunk, std::uint64_t number, const RowCells& cells, std::string_view fault);

// How every row of a run is screened.
struct RowScreening {
    const TableColumns* columns = nullptr;
    DecimalMark decimal_mark = DecimalMark::point;
    bool dialog_reading = false;      // every cell read as a dialog field
    bool with_report = false;         // accepted rows get run blocks
    bool with_summary = false;        // rows go to the summary page too
    std::optional<double> threshold;  // adds above_threshold to the results
};

// Screens every row of the chunk, each from fresh inputs, into `screened`
// (emptied first): results lines, run blocks and summary entries. Touches
// nothing else: any number of chunks may be screened at once.
void screen_chunk(const RowScreening& how, const RowChunk& chunk, ScreenedChunk& screened);

}  // namespace tolvane
