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
#include "report/file_failure.h"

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
// record ended by CR LF and handed to the operating system at once (or, when
// asked, in blocks of whole records).
//
// It owns its file: it cannot be copied, a move hands the open file on, and
// it closes the file when it goes away (what is still held is then dropped:
// close() writes it out). Every refusal comes back as a FileFailure and
// leaves the file as it was before the record (or block) that was refused;
// the held text of a refused block is forgotten, so nothing is written twice.
// Where a group of records that must reach the file whole began (a run
// block with its banner): the file's write position then, and how much was
// held back then. See TextRecordFile::start_group.
struct GroupStart {
    std::int64_t written = -1;  // -1: the file has no position (a pipe, a device)
    std::size_t held = 0;
};

class TextRecordFile {
public:
    // A file not yet connected: its first record connects it to its default
    // name, the value of the environment variable FORT<unit> (any letter
    // case) or else fort.<unit> in the working directory of that moment,
    // written from its start and cut off behind that first record. The run
    // trace is such a file.
    static TextRecordFile unconnected(int unit);

    TextRecordFile() = default;
    TextRecordFile(TextRecordFile&& other) noexcept;
    TextRecordFile& operator=(TextRecordFile&& other) noexcept;
    TextRecordFile(const TextRecordFile&) = delete;
    TextRecordFile& operator=(const TextRecordFile&) = delete;
    ~TextRecordFile();

    // Connects the file as `unit` to the file named by `name` (leading
    // blanks, then trailing blanks and NULs dropped; the name ends at a NUL),
    // created when missing, positioned at its end. An open file is closed
    // first (its held records are dropped: close() it to keep them).
    [[nodiscard]] FileOutcome open_append(int unit, const FieldText& name);

    // open_append for a name already in the operating system's encoding,
    // taken as it is (a command-line argument): no blanks dropped, no code page.
    [[nodiscard]] FileOutcome open_append_named(int unit, const std::string& os_name);

    // From now on whole records are held and handed to the system in blocks
    // of about `block_size` bytes; close() writes out what is held. A block
    // the system refuses part way is cut back off a regular file, so that the
    // file ends with a whole record. 0 goes back to writing each record at
    // once, after writing out what is held.
    [[nodiscard]] FileOutcome hold_records_in_blocks(std::size_t block_size);

    // A group of records that must stay together: until end_group, held
    // records are not written out however many gather, so that what reaches
    // the file ends on a whole group. The records of a refused group are
    // taken back with cut_back_to.
    GroupStart start_group();
    void end_group();
    // Where the file stands now, written and held records counted, for a
    // later cut_back_to.
    GroupStart mark() const;
    // Takes back everything written or held since `start`: held records are
    // dropped and the file is cut back to its length then (a pipe or device
    // keeps what it was given). Earlier groups stay. Used after a refusal,
    // which is what the caller tells; a cut that fails too is not told.
    void cut_back_to(const GroupStart& start);
    // Writes out the held records now (a caller that keeps another file in
    // step with this one writes both at the same group boundary).
    [[nodiscard]] FileOutcome write_out();
    std::size_t held_size() const { return held_.size(); }

    // Writes one formatted record laid out by `format` (format_record),
    // connecting an unconnected file first.
    [[nodiscard]] FileOutcome write_formatted(RecordFormat format, std::span<const FieldValue> values);

    // Writes whole records that the caller laid out, each ended by CR LF
    // (report/run_block.h renders them), exactly as writing them one after
    // another would, connecting an unconnected file first:
    // - written at once, each record in a write of its own, so that a refusal
    //   leaves the records before the refused one, whole;
    // - held in blocks, appended to what is held and written out with it when
    //   the block is full and no group is open. When nothing is held and the
    //   records fill a block by themselves they go out from `records`
    //   directly, in one write that a refusal takes back whole (a batch hands
    //   over hundreds of run blocks at once without copying them again);
    // - inside a group, held like any record, taken back by cut_back_to.
    // A refused block is forgotten as with single records.
    [[nodiscard]] FileOutcome write_records(std::string_view records);

    // Writes one free-form text record, or several when the items do not fit
    // in 80 columns, connecting an unconnected file first.
    [[nodiscard]] FileOutcome write_text_record(std::span<const TextItem> items);
    [[nodiscard]] FileOutcome write_text_record(std::initializer_list<TextItem> items);

    // Writes out the held records and closes the file; nothing for a file
    // that is not open. The file is closed even when the last block is refused.
    FileOutcome close();

    int unit() const { return unit_; }
    bool is_open() const { return handle_ != no_file_handle; }
    // The absolute path it was opened under (system encoding); empty before.
    const std::string& path() const { return path_; }

private:
    FileOutcome connect(int unit, const std::string& os_name);
    FileOutcome connect_default();
    FileOutcome write_record(std::string_view bytes);
    FileOutcome write_block(std::string_view block);
    FileOutcome write_held();
    FileOutcome end_text_record();
    FileOutcome place_text(std::string_view text);
    FileOutcome place_integer(std::int32_t value);
    void start_text_if_fresh();
    int free_columns() const;
    FileFailure failure(FileError error) const;
    void release();

    int unit_ = 0;
    std::string path_;
    FileHandle handle_ = no_file_handle;  // no_file_handle exactly when not open
    bool read_only_ = false;              // opened for reading only: the first record fails with 47
    bool truncate_pending_ = false;       // cut the file off behind the first record written

    // 0: every record goes to the system as soon as it is complete. Otherwise
    // whole records are held until this many bytes are waiting (a batch run
    // writes a million blocks; one system call per line would dominate it).
    std::size_t block_size_ = 0;
    std::string held_;       // whole records, line ends included, not yet written
    bool in_group_ = false;  // between start_group and end_group: nothing is written out

    // The text record under construction.
    std::string record_;  // its characters, at most text_record_width
    bool fresh_ = true;   // nothing placed in it yet
    TextItemKind last_item_ = TextItemKind::none;
};

}  // namespace tolvane
