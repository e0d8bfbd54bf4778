#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_errors.h"
#include "platform/files.h"
#include <string_view>

namespace tolvane {

// One record of the table as it was read.
struct TableRow {
    std::span<const std::string> cells;
    // Empty for a well-formed record; otherwise what is wrong with it (the
    // record is still delivered, and reading goes on with the next one).
    std::string_view fault;
};

// Called for every record, the header first; returning false stops reading.
using TableRowHandler = bool (*)(void* context, const TableRow& row);

// Where the reader stands between two bytes.
enum class TableReaderState : std::uint8_t {
    record_start,     // nothing of the record yet
    cell_start,       // after a separator
    in_plain,         // in a cell without quotes
    in_quoted,        // inside the quotes of a cell
    quote_in_quoted,  // a quote inside quotes: doubled, or the closing one
    after_quoted,     // behind the closing quote
    after_cr,         // a CR ended the record; an LF right after it belongs to it
};

// A streaming reader of RFC 4180 text: cells split at the separator (comma,
// or tab for tab-separated text), records ended by LF or CR LF (a lone CR
// too), a cell in double quotes may hold separators, line ends and doubled
// quotes. An optional UTF-8 byte-order mark at the very start is dropped;
// empty lines are skipped. The bytes are otherwise passed on unchanged.
struct TableReader {
    FileHandle handle = no_file_handle;
    char separator = ',';
    std::uint64_t bytes_read = 0;   // taken from the handle so far
    std::uint64_t empty_lines = 0;  // skipped so far

    // The record being built; the cells' buffers are reused from record to record.
    std::vector<std::string> cells;
    std::size_t cell_count = 0;
    TableReaderState state = TableReaderState::record_start;
    bool at_start = true;  // no byte seen yet: a byte-order mark may come
    std::string_view fault;
};

TableReader table_reader(FileHandle handle, char separator);

// Reads the handle in blocks to its end, handing each record to `handler`.
// Returns the refusal of a failed read, if any.
FileError read_table(TableReader& reader, TableRowHandler handler, void* context);

}  // namespace tolvane
