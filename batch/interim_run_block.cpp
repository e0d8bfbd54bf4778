/*
 * Lays out a banner and the text of a screening run as records that each begin with one blank and
 * end in CRLF. The append functions add whole records to the caller's string, fixed lines as they
 * stand and lines with values through edit descriptors. The writer at the end takes such text
 * apart and hands each record on without its blank and CRLF, so both halves must keep the same
 * framing.
 */
#include "batch/interim_run_block.h"

#include <algorithm>
#include <array>

#include "format/format_record.h"

namespace tolvane {
namespace {
using namespace descriptor;
constexpr std::string_view crlf = "\r\n";
constexpr std::array<std::string_view, 7> banner_texts = {
    "                          TOLVANE",
    "                         VERSION 2.3",
    "           TREMALDI",
    "                VOSKARIN",
    "            MERELDAN",
    "                       SCREENING MODEL",
    "               FOR AQUATIC PESTICIDE EXPOSURE",
};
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
constexpr EditDescriptor result_line[] = {lit(" groundwater screening cond (ppb) = "), ES(10, 2), A(1)};

// Empty text still becomes a blank and CRLF, which leaves the writer below a character to drop.
void text(std::string& out, std::string_view t) {
    out += ' ';
    out += t;
    out += crlf;
}
// Adds no leading blank: each descriptor list supplies its own in the first column.
void formatted(std::string& out, RecordFormat format, std::span<const FieldValue> values) {
    out += format_record(format, values);
    out += crlf;
}
}  // namespace

void append_banner_text(std::string& out) {
    for (const std::string_view t : banner_texts) text(out, t);
    text(out, "");
}

void append_run_block_text(std::string& out, const LocalTime& now, const FieldText& chemical,
                           const ScreeningInputs& inputs, const ScreeningResult& result) {
    const std::string hyphens(72, '-');
    const std::string asterisks(72, '*');
    text(out, "Tolvane version 2.3");
    std::string name(trim_trailing_blanks(chemical));
    // A CRLF inside the name would end its record early and leave the rest without a leading
    // blank.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string record = " chemical:";
    std::string_view rest = name;
    // The label takes 10 of 80 columns, so up to 70 characters follow it on its line. A longer
    // name starts below the label, 79 characters to a line: 100 give the label alone, then 79,
    // then 21.
    if (rest.size() > 80 - record.size()) {
        out += record;
        out += crlf;
        record = " ";
    }
    for (;;) {
        const std::size_t fitting = std::min(rest.size(), 80 - record.size());
        record.append(rest.substr(0, fitting));
        rest.remove_prefix(fitting);
        // Leaving before the write keeps a name that exactly fills its last line from adding a
        // blank one.
        if (rest.empty()) break;
        out += record;
        out += crlf;
        record = " ";
    }
    out += record;
    out += crlf;
    const FieldValue time_values[] = {now.month, now.day, now.year, now.hour, now.minute, now.second};
    formatted(out, time_line, time_values);
    text(out, hyphens);
    text(out, column_heads_1);
    text(out, column_heads_2);
    text(out, hyphens);
    const FieldValue data_values[] = {inputs.application_rate, inputs.applications, result.total_use,
                                      inputs.koc, inputs.half_life};
    formatted(out, data_line, data_values);
    text(out, hyphens);
    const FieldValue result_values[] = {result.concentration,
                                        std::string_view(result.koc_out_of_range ? "*" : " ")};
    formatted(out, result_line, result_values);
    if (result.koc_out_of_range) {
        for (const std::string_view note : koc_notes) text(out, note);
    }
    text(out, asterisks);
    text(out, "");
}

// Every record must end in CRLF and hold at least its leading blank. The first refusal ends the
// loop and is returned, with the earlier records already handed over.
FileOutcome write_records_interim(TextRecordFile& file, std::string_view records) {
    while (!records.empty()) {
        const std::size_t end = records.find(crlf);
        std::string_view line = records.substr(0, end);
        records.remove_prefix(end + 2);
        line.remove_prefix(1);
        if (FileOutcome refused = file.write_text_record({TextItem(line)})) return refused;
    }
    return std::nullopt;
}
}  // namespace tolvane
