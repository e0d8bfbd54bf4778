#include "batch/table_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>

#include "base/check.h"
#include "base/utf8.h"
#include "platform/streams.h"

namespace tolvane {

namespace {

constexpr std::size_t block_size = 64 * 1024;
constexpr std::string_view text_after_quote = "text after the closing quote of a cell";
constexpr std::string_view unclosed_quote = "a quoted cell is not closed before the end of the input";
constexpr std::string_view row_too_long = "a row longer than 1 MiB";
constexpr std::string_view too_many_cells = "a row of more than 16384 cells";

using enum TableReaderState;

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

bool is_separator(const TableReader& r, char c) { return c == r.separator || (r.whitespace && c == '\t'); }

void start_record(TableReader& r) {
    r.record.clear();
    r.cell_ends.clear();
    r.fault = {};
    r.record_needs_check = !r.block_is_ascii;
}

RowCells record_cells(const TableReader& r) { return {r.record, r.cell_ends}; }

// The bytes of the record's cells, without the separators between them.
std::size_t record_text_size(const TableReader& r) {
    return r.record.size() - (r.cell_ends.empty() ? 0 : r.cell_ends.size() - 1);
}

// The record with each cell's bytes that are no UTF-8 shown as U+FFFD (cell
// by cell: a sequence cut by a separator is not whole on either side).
void mend_record(TableReader& r) {
    std::string mended;
    std::vector<std::uint32_t> mended_ends;
    for (const std::string_view cell : record_cells(r)) {
        if (!mended_ends.empty()) mended += r.separator;
        std::string text(cell);
        replace_ill_formed_utf8(text);
        mended += text;
        mended_ends.push_back(static_cast<std::uint32_t>(mended.size()));
    }
    r.record = std::move(mended);
    r.cell_ends = std::move(mended_ends);
}

// Hands the record on; a record with bytes that are no text in the table's
// encoding is refused, its bad bytes shown as U+FFFD.
bool deliver(TableReader& r, TableRowHandler handler, void* context) {
    if (r.record_needs_check && !std::ranges::all_of(record_cells(r), is_utf8)) {
        mend_record(r);
        if (r.fault.empty()) {
            r.invalid_text =
                "not " + std::string(encoding_name(r.decoder.encoding)) + " text (see --encoding)";
            r.fault = r.invalid_text;
        }
    }
    const bool go_on = handler(context, TableRow{record_cells(r), r.fault});
    start_record(r);
    return go_on;
}

bool end_record(TableReader& r, TableRowHandler handler, void* context) {
    if (r.passing_over) {  // already refused when it passed the limits
        r.passing_over = false;
        start_record(r);
        return true;
    }
    return deliver(r, handler, context);
}

// A record past the limits is refused at once, without its cells (the
// memory they took is given back); the rest of it is read but not kept.
bool refuse_oversized_record(TableReader& r, TableRowHandler handler, void* context) {
    const std::string_view fault = record_text_size(r) > row_text_limit ? row_too_long : too_many_cells;
    std::string().swap(r.record);
    std::vector<std::uint32_t>().swap(r.cell_ends);
    start_record(r);
    r.passing_over = true;
    return handler(context, TableRow{{}, fault});
}

// A new cell, or text added to the current one; a record that passes the
// limits with it is refused there and then, wherever the blocks were cut.
// False when the handler asked to stop.
bool open_cell(TableReader& r, TableRowHandler handler, void* context) {
    if (r.passing_over) return true;
    if (!r.cell_ends.empty()) r.record += r.separator;
    r.cell_ends.push_back(static_cast<std::uint32_t>(r.record.size()));
    if (r.cell_ends.size() > row_cell_limit) [[unlikely]] {
        return refuse_oversized_record(r, handler, context);
    }
    return true;
}

bool grow_cell(TableReader& r, std::string_view text, TableRowHandler handler, void* context) {
    if (r.passing_over) return true;
    r.record.append(text);
    if (record_text_size(r) > row_text_limit) [[unlikely]] {
        return refuse_oversized_record(r, handler, context);
    }
    // Below the limits and a block: far below 4 GiB.
    r.cell_ends.back() = static_cast<std::uint32_t>(r.record.size());
    return true;
}

// A separator or line end at `end` of a record of plain cells from `start`
// on: the cell before it ends there. The record's length with its LF once
// that is taken, 0 once it proves to be no such record, else nothing yet.
// (Inlined: called for every cell, it is mostly a push and two tests.)
[[gnu::always_inline]] inline std::optional<std::size_t> plain_cell_ends_at(TableReader& r,
                                                                            std::string_view text,
                                                                            std::size_t start,
                                                                            std::size_t end) {
    if (text[end] == '\r' || r.cell_ends.size() == row_cell_limit) return 0;
    r.cell_ends.push_back(static_cast<std::uint32_t>(end - start));
    if (text[end] == '\n') {
        if (end - start - (r.cell_ends.size() - 1) > row_text_limit) return 0;
        r.record.assign(text.substr(start, end - start));
        return end + 1 - start;
    }
    if (end + 1 < text.size() && text[end + 1] == '"') return 0;  // a quoted cell next
    return std::nullopt;
}

// A record of plain cells, none quoted, that ends in LF within `text` (the
// common case) is its line as it stands: it is taken in one pass over its
// separators and one copy. The separators and line ends are found 16 bytes
// at a time (cells are short: a few of them in each 16), the last few bytes
// of the text one by one. Returns the length taken with the LF, or 0 for any
// other record, which the byte-by-byte reading below takes instead.
std::size_t plain_record_length(TableReader& r, std::string_view text, std::size_t start) {
    if (text[start] == '"') return 0;
    std::size_t at = start;
    for (; at + 16 <= text.size(); at += 16) {
        for (std::uint32_t stops = stop_byte_mask16(text.data() + at, r.plain_cell_stops); stops != 0;
             stops &= stops - 1) {
            const std::size_t end = at + static_cast<std::size_t>(std::countr_zero(stops));
            if (const std::optional<std::size_t> length = plain_cell_ends_at(r, text, start, end))
                return *length;
        }
    }
    for (; at < text.size(); ++at) {
        if (!is_stop_byte(text[at], r.plain_cell_stops)) continue;
        if (const std::optional<std::size_t> length = plain_cell_ends_at(r, text, start, at)) return *length;
    }
    return 0;  // no line end: the record goes on in the next block
}

std::size_t take_plain_record(TableReader& r, std::string_view text, std::size_t start) {
    TOLVANE_ASSERT(r.record.empty() && r.cell_ends.empty() && !r.whitespace && !r.passing_over);
    const std::size_t length = plain_record_length(r, text, start);
    if (length == 0) r.cell_ends.clear();
    return length;
}

bool feed(TableReader& r, std::string_view text, TableRowHandler handler, void* context);

// The header line is known: the delimiter is settled and the records begin
// with it.
bool begin_records(TableReader& r, std::string_view header_text, TableRowHandler handler, void* context) {
    const Delimiter delimiter = r.format.delimiter.value_or(detect_delimiter(header_text));
    r.whitespace = delimiter == Delimiter::whitespace;
    r.separator = static_cast<char>(delimiter);
    r.plain_cell_stops = stop_bytes({r.separator, r.whitespace ? '\t' : r.separator, '\r', '\n'});
    r.state = record_start;
    r.record_needs_check = true;  // its text may come from earlier blocks
    return feed(r, header_text, handler, context);
}

// "sep=;" as Excel writes it in front of a table; the character it names.
std::optional<Delimiter> separator_line(std::string_view line) {
    if (line.size() != 5) return std::nullopt;
    const std::string_view head = line.substr(0, 4);
    if (head != "sep=" && head != "SEP=") return std::nullopt;
    return delimiter_named(line.substr(4));
}

// A whole line in front of the header (without its line end): passed over,
// or the header.
bool take_line_before_header(TableReader& r, char line_end, TableRowHandler handler, void* context) {
    std::string line = std::move(r.line_before_header);
    r.line_before_header.clear();
    if (r.lines_passed < r.format.skip_lines) {
        ++r.lines_passed;
        return true;
    }
    if (const std::optional<Delimiter> named = separator_line(line)) {
        if (!r.format.delimiter) r.format.delimiter = named;
        return true;
    }
    if (line.starts_with('#') || line.find_first_not_of(" \t") == std::string::npos) return true;
    line += line_end;
    return begin_records(r, line, handler, context);
}

// Feeds decoded text through the state machine. Returns false when the
// handler asked to stop.
bool feed(TableReader& r, std::string_view text, TableRowHandler handler, void* context) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        switch (r.state) {
            case before_header: {
                if (r.cr_ended_line) {
                    r.cr_ended_line = false;
                    if (c == '\n') {  // the LF of a CR LF
                        ++i;
                        continue;
                    }
                }
                const std::size_t found = text.find_first_of("\r\n", i);
                const std::size_t end = found == std::string_view::npos ? text.size() : found;
                if (r.line_before_header.size() + (end - i) > row_text_limit) {
                    // Far too long for a title: taken as the header, its
                    // delimiter found on its first bytes past the limit,
                    // wherever the blocks were cut; the rest follows as its text.
                    TOLVANE_CHECK(r.line_before_header.size() <= row_text_limit,
                                  "a line before the header is taken as the header once past the limit");
                    const std::size_t taken = row_text_limit + 1 - r.line_before_header.size();
                    std::string line = std::move(r.line_before_header);
                    r.line_before_header.clear();
                    line.append(text.substr(i, taken));
                    i += taken;
                    if (!begin_records(r, line, handler, context)) return false;
                    continue;
                }
                if (found == std::string_view::npos) {
                    r.line_before_header.append(text.substr(i));
                    i = text.size();
                    continue;
                }
                r.line_before_header.append(text.substr(i, end - i));
                i = end + 1;
                r.cr_ended_line = text[end] == '\r';
                if (!take_line_before_header(r, text[end], handler, context)) return false;
                continue;
            }
            case after_cr:
                r.state = record_start;
                if (c == '\n') ++i;
                continue;
            case record_start:
                if (!r.whitespace && !is_line_end(c)) {
                    if (const std::size_t taken = take_plain_record(r, text, i)) {
                        i += taken;
                        if (!deliver(r, handler, context)) return false;
                        continue;
                    }
                }
                if (is_line_end(c)) {  // an empty line is skipped
                    ++r.empty_lines;
                    r.state = c == '\r' ? after_cr : record_start;
                    ++i;
                    continue;
                }
                if (r.whitespace && is_blank_or_tab(c)) {  // blanks in front of the first cell
                    ++i;
                    continue;
                }
                [[fallthrough]];
            case cell_start:
                if (!open_cell(r, handler, context)) return false;
                if (c == '"') {
                    r.state = in_quoted;
                    ++i;
                } else {
                    r.state = in_plain;
                }
                continue;
            case between_cells:
                if (is_blank_or_tab(c)) {
                    ++i;
                    continue;
                }
                if (is_line_end(c)) break;  // no cell after the last blanks
                r.state = cell_start;
                continue;
            case in_plain: {
                // Each run of ordinary bytes copied in one go, and plain cell
                // after plain cell taken here, the common case.
                for (;;) {
                    const std::size_t end = find_stop_byte(text, i, r.plain_cell_stops);
                    if (!grow_cell(r, text.substr(i, end - i), handler, context)) return false;
                    i = end;
                    const bool next_cell_is_plain =
                        !r.whitespace && i + 1 < text.size() && text[i] == r.separator && text[i + 1] != '"';
                    if (!next_cell_is_plain) break;
                    ++i;
                    if (!open_cell(r, handler, context)) return false;
                }
                if (i == text.size()) continue;
                break;  // a separator or a line end: handled below
            }
            case in_quoted: {
                const std::size_t quote = text.find('"', i);
                const std::size_t end = quote == std::string_view::npos ? text.size() : quote;
                if (!grow_cell(r, text.substr(i, end - i), handler, context)) return false;
                i = end;
                if (i < text.size()) {
                    r.state = quote_in_quoted;
                    ++i;
                }
                continue;
            }
            case quote_in_quoted:
                if (c == '"') {
                    if (!grow_cell(r, "\"", handler, context)) return false;
                    r.state = in_quoted;
                    ++i;
                    continue;
                }
                r.state = after_quoted;
                continue;
            case after_quoted:
                if (!is_separator(r, c) && !is_line_end(c)) {
                    // Kept in the cell, but the record is malformed.
                    if (!r.passing_over) r.fault = text_after_quote;
                    if (!grow_cell(r, text.substr(i, 1), handler, context)) return false;
                    ++i;
                    continue;
                }
                break;
        }
        // A separator or a line end ends the cell.
        const char end = text[i++];
        if (!is_line_end(end)) {
            r.state = r.whitespace ? between_cells : cell_start;
        } else {
            r.state = end == '\r' ? after_cr : record_start;
            if (!end_record(r, handler, context)) return false;
        }
    }
    return true;
}

// The end of the input ends the last record, if one was begun.
bool finish(TableReader& r, TableRowHandler handler, void* context) {
    if (r.state == before_header) {
        if (r.line_before_header.empty()) return true;
        if (!take_line_before_header(r, '\n', handler, context)) return false;
    }
    switch (r.state) {
        case before_header:
        case record_start:
        case after_cr: return true;
        case cell_start:  // a separator last: one more, empty cell
            if (!open_cell(r, handler, context)) return false;
            break;
        case in_quoted:
            if (!r.passing_over) r.fault = unclosed_quote;
            break;
        default: break;
    }
    r.state = record_start;
    return end_record(r, handler, context);
}

}  // namespace

TableReader table_reader(FileHandle handle, const TableFormat& format) {
    TableReader reader;
    reader.handle = handle;
    reader.format = format;
    reader.decoder = text_decoder(format.encoding);
    return reader;
}

Delimiter detect_delimiter(std::string_view header_line) {
    constexpr std::array<Delimiter, 3> candidates{Delimiter::comma, Delimiter::semicolon, Delimiter::tab};
    std::array<std::size_t, candidates.size()> splits{};
    bool quoted = false;
    for (const char c : header_line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (c == static_cast<char>(candidates[k])) ++splits[k];
        }
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        if (splits[k] > splits[best]) best = k;
    }
    if (splits[best] > 0) return candidates[best];
    const std::size_t first = header_line.find_first_not_of(" \t\r\n");
    const std::size_t last = header_line.find_last_not_of(" \t\r\n");
    const bool several_words =
        first != std::string_view::npos &&
        header_line.substr(first, last - first + 1).find_first_of(" \t") != std::string_view::npos;
    return several_words ? Delimiter::whitespace : Delimiter::comma;
}

std::optional<Delimiter> delimiter_named(std::string_view name) {
    if (name == ",") return Delimiter::comma;
    if (name == ";") return Delimiter::semicolon;
    if (name == "|") return Delimiter::bar;
    if (name == "\t" || name == "tab") return Delimiter::tab;
    if (name == "whitespace") return Delimiter::whitespace;
    return std::nullopt;
}

bool take_table_bytes(TableReader& reader, std::string_view bytes, TableRowHandler handler, void* context) {
    reader.bytes_read += bytes.size();
    const bool at_end = bytes.empty();
    std::string_view text = bytes;
    // UTF-8 past its start passes unchanged (it is checked row by row).
    if (reader.decoder.at_start || reader.decoder.encoding != TextEncoding::utf8) {
        reader.decoded.clear();
        decode_block(reader.decoder, bytes, at_end, reader.decoded);
        text = reader.decoded;
    }
    // Records made of ASCII text alone need no check that they are UTF-8.
    reader.block_is_ascii = ascii_prefix_length(text) == text.size();
    if (!reader.block_is_ascii) reader.record_needs_check = true;
    if (!feed(reader, text, handler, context)) return false;
    return !at_end || finish(reader, handler, context);
}

FileError read_table(TableReader& reader, TableRowHandler handler, void* context) {
    std::array<char, block_size> block;
    for (;;) {
        const ReadResult got = read_some(reader.handle, std::span<char>(block));
        if (got.error) return got.error;
        if (!take_table_bytes(reader, std::string_view(block.data(), got.size), handler, context)) return {};
        if (got.size == 0) return {};
    }
}

}  // namespace tolvane
