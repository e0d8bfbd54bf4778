#include "report/run_block.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/check.h"
#include "format/render.h"
#include "report/text_record_file.h"

namespace tolvane {

namespace {

constexpr std::string_view line_end = "\r\n";

// `columns` copies of `c` from the record's first column on, then the line end.
template <std::size_t Columns>
constexpr std::array<char, Columns + 2> filled_record(char c) {
    std::array<char, Columns + 2> record{};
    std::fill_n(record.begin(), Columns, c);
    record[Columns] = '\r';
    record[Columns + 1] = '\n';
    return record;
}

template <std::size_t Size>
constexpr std::string_view view_of(const std::array<char, Size>& text) {
    return {text.data(), text.size()};
}

// A rule of 72 copies of `c`, as a free-form record: one blank in front.
constexpr std::array<char, 75> rule_record(char c) {
    auto record = filled_record<73>(c);
    record[0] = ' ';
    return record;
}
constexpr auto hyphen_chars = rule_record('-');
constexpr auto asterisk_chars = rule_record('*');
constexpr std::string_view hyphen_record = view_of(hyphen_chars);

constexpr std::string_view banner =
    "                           TOLVANE\r\n"
    "                          VERSION 2.3\r\n"
    "            TREMALDI\r\n"
    "                 VOSKARIN\r\n"
    "             MERELDAN\r\n"
    "                        SCREENING MODEL\r\n"
    "                FOR AQUATIC PESTICIDE EXPOSURE\r\n"
    " \r\n";

constexpr std::string_view version_record = " Tolvane version 2.3\r\n";
constexpr std::string_view chemical_label = " chemical:";

// The formatted records: their literals and skips as constant text, blanks
// where the fields are rendered over them. A formatted record has no
// leading blank of its own; it runs to its last field.
constexpr std::string_view time_record = " time is   /  /        :  :  \r\n";
struct IntegerField {
    std::size_t column;  // counted from 0
    int width;
};
constexpr IntegerField month_field{9, 2}, day_field{12, 2}, year_field{15, 4}, hour_field{21, 2},
    minute_field{24, 2}, second_field{27, 2};

constexpr std::string_view column_heads =
    "  Application      Number of       Total Use    Koc      Soil Aerobic\r\n"
    "  rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)\r\n";

struct RealField {
    std::size_t column;
    int width;
    int digits;
};
// 1X F10.3 10X F4.1 6X F10.3 4X ES10.2 1X F10.1
constexpr auto data_chars = filled_record<66>(' ');
constexpr std::string_view data_record = view_of(data_chars);
constexpr RealField rate_field{1, 10, 3}, applications_field{21, 4, 1}, total_use_field{31, 10, 3},
    koc_field{45, 10, 2}, half_life_field{56, 10, 1};

constexpr std::string_view result_record = " groundwater screening cond (ppb) =            \r\n";
constexpr std::size_t concentration_column = 36;
constexpr std::size_t koc_mark_column = 46;  // "*" beyond the regression, else the blank stays

constexpr std::string_view koc_note_records =
    " *Estimated concentrations of chemicals with Koc values greater than 9995 ml/g\r\n"
    " are beyond the scope of the regression data used in TOLVANE development.\r\n"
    " If there are concerns for such chemicals, a higher tier groundwater exposure\r\n"
    " assessment should be considered, regardless of the concentration returned\r\n"
    " by TOLVANE.\r\n";

constexpr std::string_view asterisk_record = view_of(asterisk_chars);
constexpr std::string_view empty_record = " \r\n";

static_assert(time_record.size() == 29 + line_end.size() && time_record[11] == '/' &&
              time_record[14] == '/' && time_record[23] == ':' && time_record[26] == ':');
static_assert(data_record.size() == 66 + line_end.size());
static_assert(result_record.size() == koc_mark_column + 1 + line_end.size() &&
              concentration_column + ConcentrationField::width <= koc_mark_column);

// The name goes on the label's record when it fits in what is left of the 80
// columns; otherwise the label's record ends and the name follows on records
// of a blank and up to 79 characters (as a free-form record places a text
// item too long for the rest of its record).
constexpr auto record_columns = static_cast<std::size_t>(text_record_width);
constexpr std::size_t name_columns_behind_label = record_columns - chemical_label.size();
constexpr std::size_t continued_name_columns = record_columns - 1;

constexpr std::size_t chemical_records_size(std::size_t name_size) {
    if (name_size <= name_columns_behind_label) return chemical_label.size() + name_size + line_end.size();
    const std::size_t continuations = (name_size + continued_name_columns - 1) / continued_name_columns;
    return chemical_label.size() + line_end.size() + name_size + continuations * (1 + line_end.size());
}

constexpr std::size_t block_size(std::size_t name_size, bool koc_out_of_range) {
    return version_record.size() + chemical_records_size(name_size) + time_record.size() +
           2 * hyphen_record.size() + column_heads.size() + data_record.size() + hyphen_record.size() +
           result_record.size() + (koc_out_of_range ? koc_note_records.size() : 0) + asterisk_record.size() +
           empty_record.size();
}
static_assert(block_size(FieldText::size, true) <= max_run_block_size);

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// A name pasted with line breaks may still carry them; raw in the report each
// would start a line of its own that reads like a record.
char* put_name_part(char* out, std::string_view part) {
    char* const end = put(out, part);
    // Looked for first: a name seldom has one, and the library's search
    // costs less per character than a replacement's test.
    if (std::memchr(part.data(), '\r', part.size()) != nullptr ||
        std::memchr(part.data(), '\n', part.size()) != nullptr) {
        std::replace_if(
            out, end, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    }
    return end;
}

// The name as the report shows it: the field without its trailing blanks.
std::string_view shown_name(const FieldText& chemical) { return trim_trailing_blanks(chemical); }

char* put_chemical_records(char* out, std::string_view name) {
    out = put(out, chemical_label);
    if (name.size() <= name_columns_behind_label) return put(put_name_part(out, name), line_end);
    out = put(out, line_end);
    while (!name.empty()) {
        const std::size_t part = std::min(name.size(), continued_name_columns);
        *out++ = ' ';
        out = put(put_name_part(out, name.substr(0, part)), line_end);
        name.remove_prefix(part);
    }
    return out;
}

void put_integer(char* record, IntegerField field, int value) {
    render_integer(value, field.width, record + field.column);
}
void put_fixed(char* record, RealField field, float value) {
    render_fixed(value, field.width, field.digits, record + field.column);
}
void put_scientific(char* record, RealField field, float value) {
    render_scientific(value, field.width, field.digits, record + field.column);
}

}  // namespace

std::string_view banner_records() { return banner; }

ConcentrationField concentration_field(float concentration) {
    ConcentrationField field;
    render_scientific(concentration, field.width, field.digits, field.text.data());
    return field;
}

std::size_t run_block_size(const FieldText& chemical, bool koc_out_of_range) {
    return block_size(shown_name(chemical).size(), koc_out_of_range);
}

static_assert(TimeRecord::size == time_record.size());

TimeRecord time_record_of(const LocalTime& now) {
    TimeRecord record;
    char* const time = record.text.data();
    put(time, time_record);
    put_integer(time, month_field, now.month);
    put_integer(time, day_field, now.day);
    put_integer(time, year_field, now.year);
    put_integer(time, hour_field, now.hour);
    put_integer(time, minute_field, now.minute);
    put_integer(time, second_field, now.second);
    return record;
}

char* render_run_block(char* out, const LocalTime& now, const FieldText& chemical,
                       const ScreeningInputs& inputs, const ScreeningResult& result) {
    return render_run_block(out, time_record_of(now), chemical, inputs, result);
}

namespace {

// The block of the chemical whose name the report shows as `name`.
char* render_named_block(char* out, const TimeRecord& time, std::string_view name,
                         const ScreeningInputs& inputs, const ScreeningResult& result,
                         const ConcentrationField& concentration_text) {
    out = put(out, version_record);
    out = put_chemical_records(out, name);
    out = put(out, {time.text.data(), time.text.size()});

    out = put(out, hyphen_record);
    out = put(out, column_heads);
    out = put(out, hyphen_record);

    char* const data = out;
    out = put(out, data_record);
    put_fixed(data, rate_field, inputs.application_rate);
    put_fixed(data, applications_field, inputs.applications);
    put_fixed(data, total_use_field, result.total_use);
    put_scientific(data, koc_field, inputs.koc);
    put_fixed(data, half_life_field, inputs.half_life);

    out = put(out, hyphen_record);

    char* const concentration = out;
    out = put(out, result_record);
    std::memcpy(concentration + concentration_column, concentration_text.text.data(),
                concentration_text.text.size());
    if (result.koc_out_of_range) {
        concentration[koc_mark_column] = '*';
        out = put(out, koc_note_records);
    }

    out = put(out, asterisk_record);
    return put(out, empty_record);
}

}  // namespace

char* render_run_block(char* out, const TimeRecord& time, const FieldText& chemical,
                       const ScreeningInputs& inputs, const ScreeningResult& result) {
    return render_named_block(out, time, shown_name(chemical), inputs, result,
                              concentration_field(result.concentration));
}

void append_run_block(std::string& blocks, const LocalTime& now, const FieldText& chemical,
                      const ScreeningInputs& inputs, const ScreeningResult& result) {
    append_run_block(blocks, time_record_of(now), chemical, inputs, result);
}

void append_run_block(std::string& blocks, const TimeRecord& time, const FieldText& chemical,
                      const ScreeningInputs& inputs, const ScreeningResult& result) {
    // The name is found once: finding it scans the field's padding.
    append_run_block(blocks, time, shown_name(chemical), inputs, result,
                     concentration_field(result.concentration));
}

void append_run_block(std::string& blocks, const TimeRecord& time, std::string_view name,
                      const ScreeningInputs& inputs, const ScreeningResult& result,
                      const ConcentrationField& concentration) {
    TOLVANE_CHECK(name.size() <= FieldText::size && !name.ends_with(' '));
    TOLVANE_ASSERT(concentration == concentration_field(result.concentration), "the result's own field");
    const std::size_t start = blocks.size();
    const std::size_t size = block_size(name.size(), result.koc_out_of_range);
    // The block is rendered where it ends up: the resize's fill costs less
    // than rendering elsewhere and copying.
    blocks.resize(start + size);
    char* const end = render_named_block(blocks.data() + start, time, name, inputs, result, concentration);
    TOLVANE_CHECK(end == blocks.data() + blocks.size());
}

}  // namespace tolvane
