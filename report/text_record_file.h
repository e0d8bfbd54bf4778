#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <cstddef>

#include "format/edit_descriptor.h"
#include "input/field_text.h"
#include "platform/files.h"

namespace tolvane {

// Unit numbers identify a file in error messages.
inline constexpr int report_unit = 10;
inline constexpr int run_trace_unit = 24;

// Free-form text records never exceed this many columns before the line end.
inline constexpr int text_record_width = 80;

enum class TextItemKind : unsigned char { none, text, integer };

// One item of a free-form text record: a character string (any length,
// written unchanged) or a 32-bit signed integer (written as I12).
struct TextItem {
    TextItemKind kind;
    std::string_view text;
    std::int32_t integer;

    constexpr TextItem(std::string_view t) : kind(TextItemKind::text), text(t), integer(0) {}
    constexpr TextItem(const char* t) : TextItem(std::string_view(t)) {}
    constexpr TextItem(std::int32_t i) : kind(TextItemKind::integer), text(), integer(i) {}
};

// A plain-text file written record by record: one byte per character, every
// record ended by CR LF and handed to the operating system at once.
//
// It owns its file: it cannot be copied, a move hands the open file on, and
// it closes the file when it goes away. While it is open it is registered
// under its unit number, which is how close_file and close_all_files (the end
// of the program and the fatal path) find it.
struct TextRecordFile {
    int unit = 0;
    std::string path;        // the absolute path it was opened under (system encoding)
    FileHandle handle = no_file_handle;
    bool open = false;
    bool read_only = false;  // opened for reading only: the first record fails with 47
    bool truncate_pending = false;  // cut the file off behind the first record written

    // 0: every record goes to the system as soon as it is complete. Otherwise
    // whole records are held until this many bytes are waiting (a batch run
    // writes a million blocks; one system call per line would dominate it).
    std::size_t block_size = 0;
    std::string held;        // whole records, line ends included, not yet written

    // The text record under construction.
    std::string record;      // its characters, at most text_record_width
    bool fresh = true;       // nothing placed in it yet
    TextItemKind last_item = TextItemKind::none;

    TextRecordFile() = default;
    TextRecordFile(TextRecordFile&& other) noexcept;
    TextRecordFile& operator=(TextRecordFile&& other) noexcept;
    TextRecordFile(const TextRecordFile&) = delete;
    TextRecordFile& operator=(const TextRecordFile&) = delete;
    ~TextRecordFile();
};

// A file not yet connected: its first record connects it to its default name,
// the value of the environment variable FORT<unit> (any letter case) or else
// fort.<unit> in the working directory of that moment, written from its start
// and cut off behind that first record. The run trace is such a file.
TextRecordFile unconnected_file(int unit);

// Connects `file` as `unit` to the file named by `name` (leading blanks, then
// trailing blanks and NULs dropped; the name ends at a NUL), created when
// missing, positioned at its end. A refusal ends the program.
void open_append(TextRecordFile& file, int unit, const FieldText& name);

// open_append for a name already in the operating system's encoding, taken
// as it is (a command-line argument): no blanks dropped, no code page.
void open_append_named(TextRecordFile& file, int unit, const std::string& os_name);

// From now on whole records of `file` are held and handed to the system in
// blocks of about `block_size` bytes; close_file writes out what is held. A
// block the system refuses part way is cut back off a regular file, so that
// the file ends with a whole record. 0 goes back to writing each record at once.
void hold_records_in_blocks(TextRecordFile& file, std::size_t block_size);

// Writes one formatted record laid out by `format` (format_record), connecting
// an unconnected file first. A refusal ends the program.
void write_formatted(TextRecordFile& file, RecordFormat format,
                     std::span<const FieldValue> values);

// Writes one free-form text record, or several when the items do not fit in
// 80 columns, connecting an unconnected file first. A refusal ends the program.
void write_text_record(TextRecordFile& file, std::span<const TextItem> items);
void write_text_record(TextRecordFile& file, std::initializer_list<TextItem> items);

// Closes the open file of that unit, writing out its held records first (a
// refusal ends the program); does nothing for unit 0 or a unit that
// is not open.
void close_file(int unit);

// Closes every open unit: at the end of the program, and on the fatal path
// once the user has seen the error.
void close_all_files();

}  // namespace tolvane
