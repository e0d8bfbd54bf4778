#include "report/text_record_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>
#include <optional>

#include "format/format_record.h"
#include "format/render.h"
#include "platform/environment.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "report/file_failure.h"

namespace tolvane {

namespace {

constexpr int integer_item_width = 12;
constexpr std::string_view line_end = "\r\n";

// The one registry of open files: every open TextRecordFile, by address, for
// close_file and close_all_files. A move re-registers the file at its new
// address, and closing or destroying it removes it.
std::vector<TextRecordFile*>& open_units() {
    static std::vector<TextRecordFile*> units;
    return units;
}

TextRecordFile* find_open_unit(int unit) {
    for (TextRecordFile* file : open_units()) {
        if (file->unit == unit) return file;
    }
    return nullptr;
}

void write_held(TextRecordFile& file) {
    if (file.held.empty()) return;
    if (file.read_only) fail_on_file(error_write_to_read_only, file.unit, file.path);
    const int error = write_all(file.handle, file.held);
    file.held.clear();
    if (error != 0) fail_on_file(error, file.unit, file.path);
}

void release(TextRecordFile& file) {
    std::vector<TextRecordFile*>& units = open_units();
    units.erase(std::remove(units.begin(), units.end(), &file), units.end());
    close_handle(file.handle);
    file.handle = no_file_handle;
    file.open = false;
    file.read_only = false;
    file.truncate_pending = false;
    file.held.clear();
}

// The report name as typed: it ends at a NUL, as the system sees a name; then
// the blanks on either side are not part of it. The name is mostly padding,
// so the trailing blanks are skipped eight at a time.
std::string_view typed_name(const FieldText& name) {
    std::string_view v = name.view();
    v = v.substr(0, v.find('\0'));
    constexpr std::string_view eight_blanks = "        ";
    while (v.size() >= eight_blanks.size() && v.ends_with(eight_blanks)) {
        v.remove_suffix(eight_blanks.size());
    }
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return v;
}

// Opens `os_name` for `unit`, taking over whatever `file` or another record
// held under that unit. Ends the program on a refusal.
void connect(TextRecordFile& file, int unit, const std::string& os_name) {
    if (file.open) release(file);
    if (TextRecordFile* previous = find_open_unit(unit)) release(*previous);
    file.unit = unit;
    if (os_name.empty()) fail_on_file(error_file_name, unit, os_name);
    file.path = absolute_path(os_name);
    if (!name_has_valid_characters(os_name)) fail_on_file(error_file_name, unit, file.path);
    const OpenedFile opened = open_shared_read(file.path);
    if (opened.error_number != 0) fail_on_file(opened.error_number, unit, file.path);
    file.handle = opened.handle;
    file.read_only = opened.read_only;
    file.open = true;
    file.truncate_pending = false;
    file.record.clear();
    file.record.reserve(text_record_width + line_end.size());
    file.fresh = true;
    file.last_item = TextItemKind::none;
    open_units().push_back(&file);
}

// The default connection of an unconnected file: FORT<unit> or fort.<unit>,
// written from its start and cut off behind its first record.
void connect_default(TextRecordFile& file) {
    char variable[24];
    std::snprintf(variable, sizeof variable, "FORT%d", file.unit);
    std::optional<std::string> name = environment_value_any_case(variable);
    if (!name) {
        char fallback[24];
        std::snprintf(fallback, sizeof fallback, "fort.%d", file.unit);
        name = fallback;
    }
    connect(file, file.unit, *name);
    file.truncate_pending = true;
}

void connect_if_needed(TextRecordFile& file) {
    if (!file.open) connect_default(file);
}

// Hands one complete record, with its line end already appended, to the
// system in one write, or holds it when the file is written in blocks.
void write_record(TextRecordFile& file, std::string_view bytes) {
    if (file.block_size != 0) {
        file.held.append(bytes);
        if (file.held.size() >= file.block_size) write_held(file);
        return;
    }
    if (file.read_only) fail_on_file(error_write_to_read_only, file.unit, file.path);
    if (const int error = write_all(file.handle, bytes); error != 0) {
        fail_on_file(error, file.unit, file.path);
    }
    if (file.truncate_pending) {
        if (const int error = cut_off_at_position(file.handle); error != 0) {
            fail_on_file(error, file.unit, file.path);
        }
        file.truncate_pending = false;
    }
}

void end_text_record(TextRecordFile& file) {
    file.record += line_end;
    write_record(file, file.record);
    file.record.clear();
    file.fresh = true;
    file.last_item = TextItemKind::none;
}

int free_columns(const TextRecordFile& file) {
    return text_record_width - static_cast<int>(file.record.size());
}

void start_text_if_fresh(TextRecordFile& file) {
    if (file.fresh) {
        file.record += ' ';
        file.fresh = false;
    }
}

void place_text(TextRecordFile& file, std::string_view text) {
    if (!file.fresh && static_cast<int>(text.size()) > free_columns(file)) end_text_record(file);
    start_text_if_fresh(file);
    if (file.last_item == TextItemKind::integer && free_columns(file) > 0) file.record += ' ';
    for (;;) {
        const std::size_t fitting =
            std::min(text.size(), static_cast<std::size_t>(free_columns(file)));
        file.record.append(text.substr(0, fitting));
        text.remove_prefix(fitting);
        if (text.empty()) break;
        end_text_record(file);
        start_text_if_fresh(file);
    }
    file.last_item = TextItemKind::text;
}

void place_integer(TextRecordFile& file, std::int32_t value) {
    if (free_columns(file) < integer_item_width) end_text_record(file);
    char field[integer_item_width];
    render_integer(value, integer_item_width, field);
    file.record.append(field, integer_item_width);
    file.fresh = false;
    file.last_item = TextItemKind::integer;
}

}  // namespace

TextRecordFile::TextRecordFile(TextRecordFile&& other) noexcept {
    *this = std::move(other);
}

TextRecordFile& TextRecordFile::operator=(TextRecordFile&& other) noexcept {
    if (this == &other) return *this;
    if (open) release(*this);
    unit = other.unit;
    path = std::move(other.path);
    handle = other.handle;
    open = other.open;
    read_only = other.read_only;
    truncate_pending = other.truncate_pending;
    block_size = other.block_size;
    held = std::move(other.held);
    record = std::move(other.record);
    fresh = other.fresh;
    last_item = other.last_item;
    if (open) std::replace(open_units().begin(), open_units().end(), &other, this);
    other.handle = no_file_handle;
    other.open = false;
    other.read_only = false;
    other.truncate_pending = false;
    return *this;
}

TextRecordFile::~TextRecordFile() {
    if (open) release(*this);
}

TextRecordFile unconnected_file(int unit) {
    TextRecordFile file;
    file.unit = unit;
    return file;
}

void open_append(TextRecordFile& file, int unit, const FieldText& name) {
    open_append_named(file, unit, system_file_name(typed_name(name)));
}

void open_append_named(TextRecordFile& file, int unit, const std::string& os_name) {
    connect(file, unit, os_name);
    if (const int error = move_to_end(file.handle); error != 0) {
        fail_on_file(error, file.unit, file.path);
    }
}

void write_formatted(TextRecordFile& file, RecordFormat format,
                     std::span<const FieldValue> values) {
    connect_if_needed(file);
    // Built in the record buffer, which no text record occupies between calls,
    // so that adding the line end needs no second allocation.
    const std::string formatted = format_record(format, values);
    file.record.assign(formatted);
    file.record += line_end;
    write_record(file, file.record);
    file.record.clear();
}

void write_text_record(TextRecordFile& file, std::span<const TextItem> items) {
    connect_if_needed(file);
    for (const TextItem& item : items) {
        if (item.kind == TextItemKind::integer) {
            place_integer(file, item.integer);
        } else {
            place_text(file, item.text);
        }
    }
    start_text_if_fresh(file);
    end_text_record(file);
}

void write_text_record(TextRecordFile& file, std::initializer_list<TextItem> items) {
    write_text_record(file, std::span<const TextItem>(items.begin(), items.size()));
}

void hold_records_in_blocks(TextRecordFile& file, std::size_t block_size) {
    if (file.open) write_held(file);
    file.block_size = block_size;
    file.held.reserve(block_size + text_record_width + line_end.size());
}

void close_file(int unit) {
    if (unit == 0) return;
    if (TextRecordFile* file = find_open_unit(unit)) {
        write_held(*file);
        release(*file);
    }
}

void close_all_files() {
    while (!open_units().empty()) {
        TextRecordFile& file = *open_units().back();
        write_held(file);
        release(file);
    }
}

}  // namespace tolvane
