/*
 * Writes a text file as CR LF records, either each at once or gathered in held_ and written in
 * blocks. Free-form items are laid out in record_ under the column rules, while formatted and
 * ready-made records skip those rules. All of them go through write_record, except a large run of
 * records that goes straight to write_block. A file that is not open connects itself on its first
 * write. Held records reach the system only through write_held, so release() without it drops
 * them.
 */
#include "report/text_record_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/check.h"
#include "format/format_record.h"
#include "format/render.h"
#include "platform/environment.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

namespace {

constexpr int integer_item_width = 12;
constexpr std::string_view line_end = "\r\n";

// The report name as typed: it ends at a NUL, as the system sees a name; then
// the blanks on either side are not part of it. The name is mostly padding,
// so the trailing blanks are skipped eight at a time.
std::string_view typed_name(const FieldText& name) {
    std::string_view v = name.view();
    // The cut at the NUL comes first, so blanks in front of it count as trailing: two blanks,
    // "out.txt", a blank, a NUL and more bytes give "out.txt". Without a NUL, find returns npos
    // and the whole view stays.
    v = v.substr(0, v.find('\0'));
    constexpr std::string_view eight_blanks = "        ";
    while (v.size() >= eight_blanks.size() && v.ends_with(eight_blanks)) {
        v.remove_suffix(eight_blanks.size());
    }
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return v;
}

}  // namespace

TextRecordFile TextRecordFile::unconnected(int unit) {
    TextRecordFile file;
    file.unit_ = unit;
    return file;
}

// The member initializers make this a closed file first, so the release() in the assignment finds
// nothing open.
TextRecordFile::TextRecordFile(TextRecordFile&& other) noexcept { *this = std::move(other); }

TextRecordFile& TextRecordFile::operator=(TextRecordFile&& other) noexcept {
    // Without this test a self-move would close its own file in release().
    if (this == &other) return *this;
    release();
    unit_ = other.unit_;
    path_ = std::move(other.path_);
    // The source is left closed, so its destructor cannot close the handle handed on here.
    handle_ = std::exchange(other.handle_, no_file_handle);
    read_only_ = std::exchange(other.read_only_, false);
    truncate_pending_ = std::exchange(other.truncate_pending_, false);
    block_size_ = other.block_size_;
    held_ = std::move(other.held_);
    other.held_.clear();
    in_group_ = std::exchange(other.in_group_, false);
    record_ = std::move(other.record_);
    fresh_ = other.fresh_;
    last_item_ = other.last_item_;
    return *this;
}

TextRecordFile::~TextRecordFile() { release(); }

// Closes without writing held_ out. The unit, path and block size stay, so a file connected again
// still holds records in blocks.
void TextRecordFile::release() {
    close_handle(handle_);
    handle_ = no_file_handle;
    read_only_ = false;
    truncate_pending_ = false;
    held_.clear();
    in_group_ = false;
}

FileFailure TextRecordFile::failure(FileError error) const {
    return FileFailure{error.number, unit_, path_, error.system_code};
}

// Opens `os_name` for `unit`, in place of whatever this file held open.
FileOutcome TextRecordFile::connect(int unit, const std::string& os_name) {
    release();
    unit_ = unit;
    path_.clear();
    if (os_name.empty()) return failure({error_file_name, 0});
    // Set before the name is tested, so that failure() can show the path; for an empty name it
    // stays empty.
    path_ = absolute_path(os_name);
    if (name_is_too_long(os_name) || !name_has_valid_characters(os_name)) {
        return failure({error_file_name, 0});
    }
    const OpenedFile opened = open_shared_read(path_);
    if (opened.error) return failure(opened.error);
    handle_ = opened.handle;
    // A file that opens only for reading still connects; the refusal comes when something is
    // written.
    read_only_ = opened.read_only;
    record_.clear();
    record_.reserve(text_record_width + line_end.size());
    fresh_ = true;
    last_item_ = TextItemKind::none;
    return std::nullopt;
}

// The default connection of an unconnected file: FORT<unit> or fort.<unit>,
// written from its start and cut off behind its first record.
FileOutcome TextRecordFile::connect_default() {
    char variable[24];
    std::snprintf(variable, sizeof variable, "FORT%d", unit_);
    std::optional<std::string> name = environment_value_any_case(variable);
    if (!name) {
        char fallback[24];
        std::snprintf(fallback, sizeof fallback, "fort.%d", unit_);
        name = fallback;
    }
    if (FileOutcome refused = connect(unit_, *name)) return refused;
    // Set after connect(), whose release() clears the flag.
    truncate_pending_ = true;
    return std::nullopt;
}

// Writes a block of whole records in one write; refused, the file has
// already been cut back to where the block began.
FileOutcome TextRecordFile::write_block(std::string_view block) {
    const FileError error = read_only_ ? FileError{error_write_to_read_only, 0} : write_all(handle_, block);
    if (error) return failure(error);
    return std::nullopt;
}

// Writes out the held records; refused, they are forgotten.
FileOutcome TextRecordFile::write_held() {
    if (held_.empty()) return std::nullopt;
    FileOutcome outcome = write_block(held_);
    held_.clear();
    return outcome;
}

// Hands one complete record, with its line end already appended, to the
// system in one write, or holds it (or several) when the file is written in
// blocks.
FileOutcome TextRecordFile::write_record(std::string_view bytes) {
    if (block_size_ != 0) {
        held_.append(bytes);
        // Inside a group held_ may grow past block_size_; the first record after end_group then
        // sends it all. A refusal returned here can therefore concern records accepted by earlier
        // calls.
        return held_.size() >= block_size_ && !in_group_ ? write_held() : std::nullopt;
    }
    if (read_only_) return failure({error_write_to_read_only, 0});
    if (const FileError error = write_all(handle_, bytes)) return failure(error);
    // The cut follows the write because the position then lies just behind the first record. The
    // flag is cleared only after a successful cut, so a failed one is tried again with the next
    // record.
    if (truncate_pending_) {
        if (const FileError error = cut_off_at_position(handle_)) return failure(error);
        truncate_pending_ = false;
    }
    return std::nullopt;
}

FileOutcome TextRecordFile::end_text_record() {
    record_ += line_end;
    FileOutcome outcome = write_record(record_);
    record_.clear();
    fresh_ = true;
    last_item_ = TextItemKind::none;
    return outcome;
}

int TextRecordFile::free_columns() const { return text_record_width - static_cast<int>(record_.size()); }

void TextRecordFile::start_text_if_fresh() {
    if (fresh_) {
        record_ += ' ';
        fresh_ = false;
    }
}

FileOutcome TextRecordFile::place_text(std::string_view text) {
    // A text too long for the rest of a started record moves to a new one whole, if it fits there.
    // A fresh record is not ended first, which would put out an empty line.
    if (!fresh_ && static_cast<int>(text.size()) > free_columns()) {
        if (FileOutcome refused = end_text_record()) return refused;
    }
    start_text_if_fresh();
    if (last_item_ == TextItemKind::integer && free_columns() > 0) record_ += ' ';
    // Each continuation record starts with a blank and so takes 79 characters: a text of 100 on a
    // fresh record is split into 79 and 21.
    for (;;) {
        const std::size_t fitting = std::min(text.size(), static_cast<std::size_t>(free_columns()));
        record_.append(text.substr(0, fitting));
        text.remove_prefix(fitting);
        if (text.empty()) break;
        if (FileOutcome refused = end_text_record()) return refused;
        start_text_if_fresh();
    }
    last_item_ = TextItemKind::text;
    return std::nullopt;
}

FileOutcome TextRecordFile::place_integer(std::int32_t value) {
    // Integers are not split: six take 72 columns, and the seventh finds 8 left and starts a new
    // record.
    if (free_columns() < integer_item_width) {
        if (FileOutcome refused = end_text_record()) return refused;
    }
    char field[integer_item_width];
    render_integer(value, integer_item_width, field);
    record_.append(field, integer_item_width);
    fresh_ = false;
    last_item_ = TextItemKind::integer;
    return std::nullopt;
}

FileOutcome TextRecordFile::open_append(int unit, const FieldText& name) {
    return open_append_named(unit, system_file_name(typed_name(name)));
}

FileOutcome TextRecordFile::open_append_named(int unit, const std::string& os_name) {
    if (FileOutcome refused = connect(unit, os_name)) return refused;
    // Appending depends on this move, since connect() does not position the file.
    if (const FileError error = move_to_end(handle_)) return failure(error);
    return std::nullopt;
}

FileOutcome TextRecordFile::write_formatted(RecordFormat format, std::span<const FieldValue> values) {
    if (!is_open()) {
        if (FileOutcome refused = connect_default()) return refused;
    }
    // Built in the record buffer, which no text record occupies between calls,
    // so that adding the line end needs no second allocation.
    record_.assign(format_record(format, values));
    record_ += line_end;
    FileOutcome outcome = write_record(record_);
    // An empty record_ is what the next text record relies on, as free_columns() counts what is in
    // it.
    record_.clear();
    return outcome;
}

FileOutcome TextRecordFile::write_records(std::string_view records) {
    TOLVANE_CHECK(records.empty() || records.ends_with(line_end), "whole records only");
    if (!is_open()) {
        if (FileOutcome refused = connect_default()) return refused;
    }
    if (block_size_ != 0) {
        // Held records must go out before newer ones, so the direct write is taken only when none
        // wait. With a block size of 4096, 5000 bytes go out directly, but with 10 bytes held they
        // are appended to those.
        const bool fill_a_block_alone = held_.empty() && records.size() >= block_size_ && !in_group_;
        return fill_a_block_alone ? write_block(records) : write_record(records);
    }
    while (!records.empty()) {
        // The check above makes sure that a line end is found; npos plus 2 would wrap round to 1.
        const std::size_t record_size = records.find(line_end) + line_end.size();
        if (FileOutcome refused = write_record(records.substr(0, record_size))) return refused;
        records.remove_prefix(record_size);
    }
    return std::nullopt;
}

FileOutcome TextRecordFile::write_text_record(std::span<const TextItem> items) {
    if (!is_open()) {
        if (FileOutcome refused = connect_default()) return refused;
    }
    for (const TextItem& item : items) {
        FileOutcome refused =
            item.kind == TextItemKind::integer ? place_integer(item.integer) : place_text(item.text);
        if (refused) {
            // What was placed of the refused record goes with it.
            record_.clear();
            fresh_ = true;
            last_item_ = TextItemKind::none;
            return refused;
        }
    }
    // Matters only for an empty item list, which gives a record of one blank.
    start_text_if_fresh();
    return end_text_record();
}

FileOutcome TextRecordFile::write_text_record(std::initializer_list<TextItem> items) {
    return write_text_record(std::span<const TextItem>(items.begin(), items.size()));
}

FileOutcome TextRecordFile::hold_records_in_blocks(std::size_t block_size) {
    // Written out before the size changes; with a new size of 0, later records bypass held_ and
    // would overtake any left there.
    FileOutcome outcome = is_open() ? write_held() : std::nullopt;
    block_size_ = block_size;
    held_.reserve(block_size + text_record_width + line_end.size());
    return outcome;
}

GroupStart TextRecordFile::mark() const { return {is_open() ? write_position(handle_) : -1, held_.size()}; }

GroupStart TextRecordFile::start_group() {
    in_group_ = true;
    return mark();
}

void TextRecordFile::end_group() { in_group_ = false; }

FileOutcome TextRecordFile::write_out() { return is_open() ? write_held() : std::nullopt; }

void TextRecordFile::cut_back_to(const GroupStart& start) {
    in_group_ = false;
    // Held records from before the group survive: started with 300 bytes held and grown to 1000,
    // held_ shrinks back to 300.
    if (held_.size() > start.held) held_.resize(start.held);
    record_.clear();
    fresh_ = true;
    last_item_ = TextItemKind::none;
    if (!is_open() || start.written < 0) return;
    const std::int64_t now = write_position(handle_);
    // Cuts only a file that has grown, so it is never extended. The qualifier is needed because
    // this method's own name hides the free function.
    if (now > start.written) tolvane::cut_back_to(handle_, start.written);
}

FileOutcome TextRecordFile::close() {
    if (!is_open()) return std::nullopt;
    // Must precede release(), which drops what is held; a refusal is kept and returned after the
    // file is closed.
    FileOutcome outcome = write_held();
    release();
    return outcome;
}

}  // namespace tolvane
