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
    lit(" time is "), I(2), lit("/"), I(2), lit("/"), I(4),
    lit("  "),        I(2), lit(":"), I(2), lit(":"), I(2),
};

constexpr EditDescriptor data_line[] = {
    X(1), F(10, 3), X(10), F(4, 1), X(6), F(10, 3), X(4), ES(10, 2), X(1), F(10, 1),
};

constexpr EditDescriptor result_line[] = {
    lit(" groundwater screening cond (ppb) = "), ES(10, 2), A(1),
};

void write_text(TextRecordFile& report, std::string_view text) {
    write_text_record(report, {TextItem(text)});
}

// A name pasted with line breaks may still carry them; raw in the report each
// would start a line of its own that reads like a record.
std::string on_one_line(std::string_view text) {
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

}  // namespace

void write_banner(TextRecordFile& report) {
    for (const std::string_view text : banner_texts) write_text(report, text);
    write_text_record(report, std::span<const TextItem>());
}

void write_run_block(TextRecordFile& report, const FieldText& chemical,
                     const ScreeningInputs& inputs, const ScreeningResult& result) {
    const LocalTime now = local_time_now();

    write_text(report, version_line);
    const std::string chemical_name = on_one_line(trim_trailing_blanks(chemical));
    write_text_record(report, {TextItem("chemical:"), TextItem(chemical_name)});
    const FieldValue time_values[] = {now.month, now.day,    now.year,
                                      now.hour,  now.minute, now.second};
    write_formatted(report, time_line, time_values);
    write_text(report, hyphens);
    write_text(report, column_heads_1);
    write_text(report, column_heads_2);
    write_text(report, hyphens);
    const FieldValue data_values[] = {inputs.application_rate, inputs.applications,
                                      result.total_use, inputs.koc, inputs.half_life};
    write_formatted(report, data_line, data_values);
    write_text(report, hyphens);
    const FieldValue result_values[] = {result.concentration,
                                        std::string_view(result.koc_out_of_range ? "*" : " ")};
    write_formatted(report, result_line, result_values);
    if (result.koc_out_of_range) {
        for (const std::string_view note : koc_notes) write_text(report, note);
    }
    write_text(report, asterisks);
    write_text_record(report, std::span<const TextItem>());
}

}  // namespace tolvane
