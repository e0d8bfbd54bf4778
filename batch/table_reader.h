#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_search.h"
#include "batch/row_cells.h"
#include "batch/text_encoding.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

// One record of the table as it was read.
struct TableRow {
    RowCells cells;
    // Empty for a well-formed record; otherwise what is wrong with it (the
    // record is still delivered, and reading goes on with the next one).
    std::string_view fault;
};

// Called for every record, the header first; returning false stops reading.
using TableRowHandler = bool (*)(void* context, const TableRow& row);

// What separates the cells of a record. Whitespace: runs of blanks and tabs,
// with the blanks at the start and end of a line ignored.
enum class Delimiter : char { comma = ',', semicolon = ';', tab = '\t', bar = '|', whitespace = ' ' };

// How the table is written. A delimiter not given is found on the header line
// (or taken from a "sep=C" line in front of it).
struct TableFormat {
    std::optional<Delimiter> delimiter;
    std::optional<TextEncoding> encoding;  // none: a byte-order mark, else UTF-8
    std::size_t skip_lines = 0;            // title lines before the header
};

// A record may hold this much text and this many cells; a longer one is
// refused as soon as it passes the limit and the rest of it is passed over,
// so that memory stays bounded whatever the input.
inline constexpr std::size_t row_text_limit = 1024 * 1024;
inline constexpr std::size_t row_cell_limit = 16 * 1024;

// Where the reader stands between two characters.
enum class TableReaderState : std::uint8_t {
    before_header,    // lines in front of the header: skipped, "sep=", "#", blank
    record_start,     // nothing of the record yet
    cell_start,       // after a separator
    in_plain,         // in a cell without quotes
    in_quoted,        // inside the quotes of a cell
    quote_in_quoted,  // a quote inside quotes: doubled, or the closing one
    after_quoted,     // behind the closing quote
    between_cells,    // whitespace-delimited: in the blanks after a cell
    after_cr,         // a CR ended the record; an LF right after it belongs to it
};

// A streaming reader of delimited text as RFC 4180 has it: cells split at
// the delimiter, records ended by LF or CR LF (a lone CR too), a cell in
// double quotes may hold delimiters, line ends and doubled quotes; empty
// lines are skipped. Before the header, --skip's title lines, an Excel
// "sep=C" line and lines starting with '#' are passed over. The text is
// decoded to UTF-8 first; a record that is not valid text in its encoding is
// delivered with a fault and its bad bytes as U+FFFD.
struct TableReader {
    FileHandle handle = no_file_handle;
    TableFormat format;
    std::uint64_t bytes_read = 0;   // taken from the handle so far
    std::uint64_t empty_lines = 0;  // empty lines among the records, skipped so far

    TextDecoder decoder;
    std::string decoded;  // one block as UTF-8
    char separator = ',';
    bool whitespace = false;
    StopBytes plain_cell_stops = stop_bytes({',', ',', '\r', '\n'});  // what ends a run of a plain cell
    std::string line_before_header;  // a line in front of the header, as it comes
    std::size_t lines_passed = 0;    // lines before the header taken so far
    bool cr_ended_line = false;      // the last line before the header ended in CR

    // The record being built, its cells end to end; the buffers are reused
    // from record to record.
    std::string record;
    std::vector<std::uint32_t> cell_ends;
    bool passing_over = false;  // a record past the limits, already refused
    // Whether the text being read is all ASCII, and whether the record has
    // any text that is not, and so must be checked to be UTF-8.
    bool block_is_ascii = false;
    bool record_needs_check = true;
    TableReaderState state = TableReaderState::before_header;
    std::string_view fault;
    std::string invalid_text;  // "not UTF-8 text (see --encoding)"
};

TableReader table_reader(FileHandle handle, const TableFormat& format);

// The delimiter that splits `header_line` (outside quotes) into the most
// cells, of comma, semicolon and tab (in that order on a tie); whitespace
// when none of them is there but blanks part several words.
Delimiter detect_delimiter(std::string_view header_line);

// The delimiter named by a --delimiter value: one of , ; | or a tab, or the
// words "tab" and "whitespace".
std::optional<Delimiter> delimiter_named(std::string_view name);

// Reads the handle in blocks to its end, handing each record to `handler`.
// Returns the refusal of a failed read, if any.
FileError read_table(TableReader& reader, TableRowHandler handler, void* context);

// One step of read_table: the next `bytes` of the table, as read; no bytes
// are its end. The records found are the same however the bytes are cut.
// Returns false when the handler asked to stop.
bool take_table_bytes(TableReader& reader, std::string_view bytes, TableRowHandler handler, void* context);

}  // namespace tolvane
