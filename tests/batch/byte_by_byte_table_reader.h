/*
 * A reading goes one way: read hands single bytes to decode, and the decoded characters go to
 * step, which moves the state machine and fills the current record. Text before the header is held
 * in line_ until the delimiter is settled, then replayed through step. Records leave through
 * hand_on, either at their end or as soon as a limit is passed. The reader object keeps its state,
 * so each reading needs a new one. The function at the end drives the table reader over chosen
 * block sizes and returns the same TableReading type, so the two results compare with ==.
 */
#pragma once

// The reference for the table reader: the same reading written the plain
// way, one character at a time through one state machine, the limits checked
// after every character, each row's cells checked for UTF-8 one sequence at
// a time. The table reader finds runs of text at once and skips the check of
// ASCII text; both must give the same records, faults and counts, however
// the reader's bytes are cut into blocks. Decoding is the decoder's own, one
// byte at a time.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "batch/table_reader.h"
#include "batch/text_encoding.h"

namespace tolvane::batch_testing {

// Every choice of the reading options, for tests that try them all.
inline constexpr std::array<std::optional<Delimiter>, 6> delimiter_choices{
    std::nullopt,   Delimiter::comma, Delimiter::semicolon,
    Delimiter::tab, Delimiter::bar,   Delimiter::whitespace};
inline constexpr std::array<std::optional<TextEncoding>, 5> encoding_choices{
    std::nullopt, TextEncoding::utf8, TextEncoding::utf16le, TextEncoding::utf16be,
    TextEncoding::windows1252};

// One record as the handler saw it.
struct ReadRecord {
    std::vector<std::string> cells;
    // Empty when the record has no fault. A record over a limit has a fault and no cells.
    std::string fault;
    bool operator==(const ReadRecord&) const = default;
};

// Everything a reading gives.
struct TableReading {
    std::vector<ReadRecord> records;
    std::uint64_t empty_lines = 0;
    std::uint64_t bytes_read = 0;
    bool stopped = false;  // the handler asked to stop
    bool operator==(const TableReading&) const = default;
};

class ByteByByteTableReader {
public:
    // `stop_after`: the handler asks to stop after taking that many records.
    ByteByByteTableReader(const TableFormat& format, std::size_t stop_after)
        : format_(format), decoder_(text_decoder(format.encoding)), stop_after_(stop_after) {}

    // The stop is looked at before a byte is counted, so bytes_read includes the byte that
    // completed the last wanted record and none after it.
    TableReading read(std::string_view bytes) {
        for (const char byte : bytes) {
            if (reading_.stopped) return reading_;
            ++reading_.bytes_read;
            decode(std::string_view(&byte, 1), false);
        }
        if (reading_.stopped) return reading_;
        // The decoder may still give characters at the end of the input, so this must come before
        // finish closes the last record.
        decode({}, true);
        if (!reading_.stopped) finish();
        return reading_;
    }

private:
    using State = TableReaderState;

    void decode(std::string_view bytes, bool at_end) {
        std::string text;
        decode_block(decoder_, bytes, at_end, text);
        for (const char c : text) {
            if (reading_.stopped) return;
            step(c);
        }
    }

    bool is_separator(char c) const { return c == separator_ || (whitespace_ && c == '\t'); }
    static bool is_line_end(char c) { return c == '\n' || c == '\r'; }
    static bool is_blank(char c) { return c == ' ' || c == '\t'; }

    // Several states only choose the next state and then pass the same character to step again, so
    // a character is handled in the state where it belongs.
    void step(char c) {
        switch (state_) {
            case State::before_header: return step_before_header(c);
            // Swallows the second half of a CR LF pair; otherwise the LF would be counted as an
            // empty line.
            case State::after_cr:
                state_ = State::record_start;
                if (c != '\n') step(c);
                return;
            case State::record_start:
                if (is_line_end(c)) {
                    ++reading_.empty_lines;
                    state_ = c == '\r' ? State::after_cr : State::record_start;
                    return;
                }
                // Leading blanks open no cell, so a line of blanks alone is still in record_start
                // at its end and counts as empty.
                if (whitespace_ && is_blank(c)) return;
                [[fallthrough]];
            // A line end is also handled here, so "a," followed by a line end gives two cells, the
            // second empty.
            case State::cell_start:
                open_cell();
                if (c == '"') {
                    state_ = State::in_quoted;
                } else {
                    state_ = State::in_plain;
                    step(c);
                }
                return;
            // A run of blanks is one separator, and blanks before the line end add no cell: "a  b
            // " has two cells.
            case State::between_cells:
                if (is_blank(c)) return;
                if (is_line_end(c)) return end_cell(c);
                state_ = State::cell_start;
                return step(c);
            case State::in_plain:
                if (is_separator(c) || is_line_end(c)) return end_cell(c);
                return add(c);
            case State::in_quoted:
                if (c == '"') {
                    state_ = State::quote_in_quoted;
                } else {
                    add(c);
                }
                return;
            // The quote was either the first of a doubled pair or the closing one; only the next
            // character tells. "a""b" in quotes gives a"b.
            case State::quote_in_quoted:
                if (c == '"') {
                    add('"');
                    state_ = State::in_quoted;
                    return;
                }
                state_ = State::after_quoted;
                return step(c);
            case State::after_quoted:
                if (is_separator(c) || is_line_end(c)) return end_cell(c);
                // The text is still added to the cell: a quoted a followed by b gives the cell ab
                // and this fault.
                if (!passing_over_) fault_ = "text after the closing quote of a cell";
                return add(c);
        }
    }

    void step_before_header(char c) {
        // CR LF must count as one line here too, or skip_lines would be used up twice as fast.
        if (cr_ended_line_) {
            cr_ended_line_ = false;
            if (c == '\n') return;
        }
        if (is_line_end(c)) {
            cr_ended_line_ = c == '\r';
            return take_line(c);
        }
        line_ += c;
        // Does not wait for a line end that may never come, so line_ stays bounded; the replay and
        // the characters after it meet the row limits in step.
        if (line_.size() > row_text_limit) begin_records(std::exchange(line_, {}));
    }

    // The order matters: skipped lines are counted whatever they hold, and only later ones are
    // looked at as a delimiter line, a comment or a blank line. The first line that is none of
    // these becomes the header.
    void take_line(char line_end) {
        std::string line = std::exchange(line_, {});
        if (lines_passed_ < format_.skip_lines) {
            ++lines_passed_;
            return;
        }
        if (line.size() == 5 && (line.starts_with("sep=") || line.starts_with("SEP="))) {
            if (const auto named = delimiter_named(line.substr(4))) {
                // A delimiter already set in the format wins over the one named by the line, but
                // the line is consumed either way.
                if (!format_.delimiter) format_.delimiter = named;
                return;
            }
        }
        if (line.starts_with('#') || line.find_first_not_of(" \t") == std::string::npos) return;
        // The line end goes along so that step closes the header record and, after a CR, expects
        // the LF.
        begin_records(line + line_end);
    }

    void begin_records(const std::string& header_text) {
        const Delimiter delimiter = format_.delimiter.value_or(detect_delimiter(header_text));
        whitespace_ = delimiter == Delimiter::whitespace;
        separator_ = static_cast<char>(delimiter);
        // Must be set before the replay, or step would gather the same characters as a header line
        // again.
        state_ = State::record_start;
        for (const char c : header_text) {
            if (reading_.stopped) return;
            step(c);
        }
    }

    void open_cell() {
        if (passing_over_) return;
        cells_.emplace_back();
        check_limits();
    }

    // Only text kept in cells counts towards the limit: separators and enclosing quotes do not,
    // and a doubled quote counts once.
    void add(char c) {
        if (passing_over_) return;
        cells_.back() += c;
        ++record_text_;
        check_limits();
    }

    // A row exactly at a limit passes. One beyond it is handed on at once as a fault without
    // cells, and passing_over_ then drops the rest of the row, so end_record does not hand it on
    // again.
    void check_limits() {
        if (record_text_ <= row_text_limit && cells_.size() <= row_cell_limit) return;
        const char* fault =
            record_text_ > row_text_limit ? "a row longer than 1 MiB" : "a row of more than 16384 cells";
        cells_.clear();
        record_text_ = 0;
        fault_.clear();
        passing_over_ = true;
        hand_on({{}, fault});
    }

    // After a separator no cell is opened yet; the next character or the end of the input does
    // that.
    void end_cell(char end) {
        if (!is_line_end(end)) {
            state_ = whitespace_ ? State::between_cells : State::cell_start;
            return;
        }
        state_ = end == '\r' ? State::after_cr : State::record_start;
        end_record();
    }

    void end_record() {
        if (!passing_over_) {
            ReadRecord record{std::move(cells_), std::move(fault_)};
            for (std::string& cell : record.cells) {
                // The repair stands first in the condition so that it runs for each cell, even
                // when a fault is already known; the earlier fault is kept.
                if (repair_utf8(cell) && record.fault.empty()) {
                    record.fault =
                        "not " + std::string(encoding_name(decoder_.encoding)) + " text (see --encoding)";
                }
            }
            hand_on(std::move(record));
        }
        passing_over_ = false;
        cells_.clear();
        record_text_ = 0;
        fault_.clear();
    }

    // Replaces each ill-formed sequence by U+FFFD; true when there was one.
    static bool repair_utf8(std::string& cell) {
        std::string repaired;
        bool any = false;
        for (std::size_t i = 0; i < cell.size();) {
            const std::size_t length = utf8_sequence_length(std::string_view(cell).substr(i));
            if (length == 0) {
                repaired += utf8_replacement_character;
                any = true;
                // Moves on by one byte only, so a well-formed sequence right after a bad byte is
                // kept.
                ++i;
            } else {
                repaired.append(cell, i, length);
                i += length;
            }
        }
        cell = std::move(repaired);
        return any;
    }

    void hand_on(ReadRecord record) {
        reading_.records.push_back(std::move(record));
        // Tested after the record is added, so a limit of 0 still gives one record, as in
        // read_in_blocks.
        if (reading_.records.size() >= stop_after_) reading_.stopped = true;
    }

    // Closes a last line that has no line end. Before the header, the held line is taken as if an
    // LF had followed.
    void finish() {
        if (state_ == State::before_header) {
            if (line_.empty()) return;
            take_line('\n');
            if (reading_.stopped) return;
        }
        switch (state_) {
            case State::before_header:
            case State::record_start:
            case State::after_cr: return;
            // The input ended right after a separator, so a last empty cell is due. Opening it can
            // pass the cell limit and stop the reading.
            case State::cell_start:
                open_cell();
                if (reading_.stopped) return;
                break;
            case State::in_quoted:
                if (!passing_over_) fault_ = "a quoted cell is not closed before the end of the input";
                break;
            default: break;
        }
        state_ = State::record_start;
        end_record();
    }

    TableFormat format_;
    TextDecoder decoder_;
    std::size_t stop_after_;
    TableReading reading_;
    State state_ = State::before_header;
    std::string line_;
    std::size_t lines_passed_ = 0;
    bool cr_ended_line_ = false;
    char separator_ = ',';
    bool whitespace_ = false;
    std::vector<std::string> cells_;
    std::size_t record_text_ = 0;
    // True from the moment a row passes a limit until its line end; meanwhile no cell, text or
    // fault is gathered.
    bool passing_over_ = false;
    std::string fault_;
};

// The table reader given `bytes` in blocks of the sizes `next_block_size`
// returns (at least 1), then the end of the input.
template <class NextBlockSize>
TableReading read_in_blocks(std::string_view bytes, const TableFormat& format, std::size_t stop_after,
                            NextBlockSize next_block_size) {
    struct Context {
        TableReading reading;
        std::size_t stop_after;
    } context{{}, stop_after};
    TableReader reader = table_reader(no_file_handle, format);
    const auto take = [](void* c, const TableRow& row) {
        auto& ctx = *static_cast<Context*>(c);
        // Copies the cells and the fault, so the records own their text once the handler returns.
        ctx.reading.records.push_back({{row.cells.begin(), row.cells.end()}, std::string(row.fault)});
        return ctx.reading.records.size() < ctx.stop_after;
    };
    bool going = true;
    while (going && !bytes.empty()) {
        // At least one byte, so the loop moves on and does not pass an empty block, which is the
        // sign for the end of the input.
        const std::size_t size =
            std::min<std::size_t>(std::max<std::size_t>(next_block_size(), 1), bytes.size());
        going = take_table_bytes(reader, bytes.substr(0, size), take, &context);
        bytes.remove_prefix(size);
    }
    // Left out after a stop, since the handler must not be given more records.
    if (going) going = take_table_bytes(reader, {}, take, &context);
    context.reading.stopped = !going;
    context.reading.empty_lines = reader.empty_lines;
    context.reading.bytes_read = reader.bytes_read;
    return context.reading;
}

inline constexpr std::size_t never_stop = std::numeric_limits<std::size_t>::max();

}  // namespace tolvane::batch_testing
