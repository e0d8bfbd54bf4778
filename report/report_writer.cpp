#include "report/report_writer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <cstddef>
#include <span>

#include "format/edit_descriptor.h"
#include "platform/clock.h"

namespace tolvane {

namespace {

using namespace descriptor;

template <std::size_t N>
constexpr std::array<char, N> repeated(char c) {
    std::array<char, N> text{};
    text.fill(c);
    return text;
}

constexpr auto hyphen_chars = repeated<72>('-');
constexpr auto asterisk_chars = repeated<72>('*');
constexpr std::string_view hyphens(hyphen_chars.data(), hyphen_chars.size());
constexpr std::string_view asterisks(asterisk_chars.data(), asterisk_chars.size());

// Each banner text carries its leading blanks; the record adds one more.
constexpr std::array<std::string_view, 7> banner_texts = {
    "                          TOLVANE",
    "                         VERSION 2.3",
    "           TREMALDI",
    "                VOSKARIN",
    "            MERELDAN",
    "                       SCREENING MODEL",
    "               FOR AQUATIC PESTICIDE EXPOSURE",
};

constexpr std::string_view version_line = "Tolvane version 2.3";
constexpr std::string_view column_heads_1 =
    " Application      Number of       Total Use    Koc      Soil Aerobic";
constexpr std::string_view column_heads_2 =
    " rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)";

constexpr std::array<std::string_view, 5> koc_notes = {
    "*Estimated concentrations of chemicals with Koc values greater than 9995 ml/g",
    "are beyond the scope of the regression data used in TOLVANE development.",
    "If there are concerns for such chemicals, a higher tier groundwater exposure",
    "assessment should be considered, regardless of the concentration returned",
    "by TOLVANE.",
};

constexpr EditDescriptor time_line[] = {
    lit(" time is "), I(2), lit("/"), I(2), lit("/"), I(4), lit("  "), I(2), lit(":"), I(2), lit(":"), I(2),
};

constexpr EditDescriptor data_line[] = {
    X(1), F(10, 3), X(10), F(4, 1), X(6), F(10, 3), X(4), ES(10, 2), X(1), F(10, 1),
};

constexpr EditDescriptor result_line[] = {
    lit(" groundwater screening cond (ppb) = "),
    ES(10, 2),
    A(1),
};

// Writes records one after another until the first refusal, which it keeps:
// the records after a refused one are not attempted.
class RecordSequence {
public:
    explicit RecordSequence(TextRecordFile& file) : file_(file) {}

    void text(std::string_view text) { items({TextItem(text)}); }
    void items(std::initializer_list<TextItem> items) {
        if (!failure_) failure_ = file_.write_text_record(items);
    }
    void empty_record() {
        if (!failure_) failure_ = file_.write_text_record(std::span<const TextItem>());
    }
    void formatted(RecordFormat format, std::span<const FieldValue> values) {
        if (!failure_) failure_ = file_.write_formatted(format, values);
    }
    FileOutcome outcome() const { return failure_; }

private:
    TextRecordFile& file_;
    FileOutcome failure_;
};

// A name pasted with line breaks may still carry them; raw in the report each
// would start a line of its own that reads like a record.
std::string on_one_line(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

}  // namespace

FileOutcome write_banner(TextRecordFile& report) {
    RecordSequence records(report);
    for (const std::string_view text : banner_texts) records.text(text);
    records.empty_record();
    return records.outcome();
}

FileOutcome write_run_block(TextRecordFile& report, const LocalTime& now, const FieldText& chemical,
                            const ScreeningInputs& inputs, const ScreeningResult& result) {
    RecordSequence records(report);
    records.text(version_line);
    const std::string chemical_name = on_one_line(trim_trailing_blanks(chemical));
    records.items({TextItem("chemical:"), TextItem(chemical_name)});
    const FieldValue time_values[] = {now.month, now.day, now.year, now.hour, now.minute, now.second};
    records.formatted(time_line, time_values);
    records.text(hyphens);
    records.text(column_heads_1);
    records.text(column_heads_2);
    records.text(hyphens);
    const FieldValue data_values[] = {inputs.application_rate, inputs.applications, result.total_use,
                                      inputs.koc, inputs.half_life};
    records.formatted(data_line, data_values);
    records.text(hyphens);
    const FieldValue result_values[] = {result.concentration,
                                        std::string_view(result.koc_out_of_range ? "*" : " ")};
    records.formatted(result_line, result_values);
    if (result.koc_out_of_range) {
        for (const std::string_view note : koc_notes) records.text(note);
    }
    records.text(asterisks);
    records.empty_record();
    return records.outcome();
}

}  // namespace tolvane
