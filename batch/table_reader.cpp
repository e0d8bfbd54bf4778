#include "batch/table_reader.h"

#include <array>
#include <cstring>
#include <span>

#include "platform/streams.h"

namespace tolvane {

namespace {

constexpr std::size_t block_size = 64 * 1024;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view text_after_quote = "text after the closing quote of a cell";
constexpr std::string_view unclosed_quote = "a quoted cell is not closed before the end of the input";

using enum TableReaderState;

std::string& current_cell(TableReader& r) { return r.cells[r.cell_count - 1]; }

void begin_cell(TableReader& r) {
    if (r.cell_count == r.cells.size()) r.cells.emplace_back();
    ++r.cell_count;
    current_cell(r).clear();
}

bool end_record(TableReader& r, TableRowHandler handler, void* context) {
    const TableRow row{{r.cells.data(), r.cell_count}, r.fault};
    r.cell_count = 0;
    r.fault = {};
    return handler(context, row);
}

// Feeds one block through the state machine. Returns false when the handler
// asked to stop.
bool feed(TableReader& r, std::string_view bytes, TableRowHandler handler, void* context) {
    const char sep = r.separator;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        switch (r.state) {
            case after_cr:
                r.state = record_start;
                if (c == '\n') {
                    ++i;
                }
                continue;
            case record_start:
                if (c == '\n' || c == '\r') {  // an empty line is skipped
                    ++r.empty_lines;
                    r.state = c == '\r' ? after_cr : record_start;
                    ++i;
                    continue;
                }
                [[fallthrough]];
            case cell_start:
                begin_cell(r);
                if (c == '"') {
                    r.state = in_quoted;
                    ++i;
                } else {
                    r.state = in_plain;
                }
                continue;
            case in_plain: {
                // Copy the run of ordinary bytes in one go.
                std::size_t end = i;
                while (end < bytes.size() && bytes[end] != sep && bytes[end] != '\n' && bytes[end] != '\r') {
                    ++end;
                }
                current_cell(r).append(bytes.substr(i, end - i));
                i = end;
                if (i == bytes.size()) continue;
                break;  // a separator or a line end: handled below
            }
            case in_quoted: {
                const std::size_t quote = bytes.find('"', i);
                const std::size_t end = quote == std::string_view::npos ? bytes.size() : quote;
                current_cell(r).append(bytes.substr(i, end - i));
                i = end;
                if (i < bytes.size()) {
                    r.state = quote_in_quoted;
                    ++i;
                }
                continue;
            }
            case quote_in_quoted:
                if (c == '"') {
                    current_cell(r) += '"';
                    r.state = in_quoted;
                    ++i;
                    continue;
                }
                r.state = after_quoted;
                continue;
            case after_quoted:
                if (c != sep && c != '\n' && c != '\r') {
                    // Kept in the cell, but the record is malformed.
                    r.fault = text_after_quote;
                    current_cell(r) += c;
                    ++i;
                    continue;
                }
                break;
        }
        // A separator or a line end ends the cell.
        const char end = bytes[i++];
        if (end == sep) {
            r.state = cell_start;
        } else {
            r.state = end == '\r' ? after_cr : record_start;
            if (!end_record(r, handler, context)) return false;
        }
    }
    return true;
}

// The end of the input ends the last record, if one was begun.
bool finish(TableReader& r, TableRowHandler handler, void* context) {
    switch (r.state) {
        case record_start:
        case after_cr: return true;
        case cell_start:
            begin_cell(r);  // a separator last: one more, empty cell
            break;
        case in_quoted: r.fault = unclosed_quote; break;
        default: break;
    }
    r.state = record_start;
    return end_record(r, handler, context);
}

}  // namespace

TableReader table_reader(FileHandle handle, char separator) {
    TableReader reader;
    reader.handle = handle;
    reader.separator = separator;
    return reader;
}

FileError read_table(TableReader& reader, TableRowHandler handler, void* context) {
    std::array<char, block_size> block;
    std::size_t kept = 0;  // bytes at the start that may still be a byte-order mark
    for (;;) {
        const ReadResult got = read_some(reader.handle, std::span<char>(block).subspan(kept));
        if (got.error) return got.error;
        const std::size_t n = got.size;
        reader.bytes_read += n;
        std::string_view bytes(block.data(), kept + n);
        if (reader.at_start) {
            if (n > 0 && bytes.size() < byte_order_mark.size() && byte_order_mark.starts_with(bytes)) {
                kept = bytes.size();  // too few bytes yet to tell
                continue;
            }
            if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
            reader.at_start = false;
            kept = 0;
        }
        if (n == 0) {
            if (feed(reader, bytes, handler, context)) finish(reader, handler, context);
            return {};
        }
        if (!feed(reader, bytes, handler, context)) return {};
    }
}

}  // namespace tolvane
