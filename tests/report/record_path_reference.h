/*
 * Writes the banner and the run block one record at a time through a TextRecordFile, giving the
 * tests a second, slower route to the same bytes. The fixed texts and the descriptor lists
 * describe the layout, and both functions feed them to a RecordSequence, which passes them on to
 * the file and remembers the first refusal. The order of the calls is the order of the records in
 * the report. The caller opens the file before and closes it afterwards.
 */
#pragma once

// The run block and banner as they were written before they were rendered
// straight into memory: record by record through TextRecordFile's general
// layout (free-form text records and edit-descriptor lists), kept here as
// the reference that the renderer must match byte for byte.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "format/edit_descriptor.h"
#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/file_failure.h"
#include "report/text_record_file.h"

namespace tolvane::test_support {

namespace record_path {

using namespace descriptor;

inline const std::string hyphens(72, '-');
inline const std::string asterisks(72, '*');

// Each banner text carries its leading blanks; the record adds one more.
inline constexpr std::array<std::string_view, 7> banner_texts = {
    "                          TOLVANE",
    "                         VERSION 2.3",
    "           TREMALDI",
    "                VOSKARIN",
    "            MERELDAN",
    "                       SCREENING MODEL",
    "               FOR AQUATIC PESTICIDE EXPOSURE",
};

inline constexpr std::array<std::string_view, 5> koc_notes = {
    "*Estimated concentrations of chemicals with Koc values greater than 9995 ml/g",
    "are beyond the scope of the regression data used in TOLVANE development.",
    "If there are concerns for such chemicals, a higher tier groundwater exposure",
    "assessment should be considered, regardless of the concentration returned",
    "by TOLVANE.",
};

// Numbers are right-aligned and padded with blanks, not zeros: month 3 in I(2) gives " 3", so 4
// March comes out as " 3/ 4/2024".
inline constexpr EditDescriptor time_line[] = {
    lit(" time is "), I(2), lit("/"), I(2), lit("/"), I(4), lit("  "), I(2), lit(":"), I(2), lit(":"), I(2),
};
// The widths add up to a record of 66 characters: 1+10, 10+4, 6+10, 4+10 and 1+10. The X gaps set
// the numbers under the two heading lines of the run block, so a changed width moves the columns
// after it.
inline constexpr EditDescriptor data_line[] = {
    X(1), F(10, 3), X(10), F(4, 1), X(6), F(10, 3), X(4), ES(10, 2), X(1), F(10, 1),
};
// The literal has 36 characters, the number 10 and the mark 1, so the record is 47 long even when
// the mark is a blank.
inline constexpr EditDescriptor result_line[] = {
    lit(" groundwater screening cond (ppb) = "),
    ES(10, 2),
    A(1),
};

// Records one after another until the first refusal, which it keeps.
class RecordSequence {
public:
    // Keeps a reference, so the file must outlive the sequence.
    explicit RecordSequence(TextRecordFile& file) : file_(file) {}
    void text(std::string_view text) { items({TextItem(text)}); }
    void items(std::initializer_list<TextItem> items) {
        if (!failure_) failure_ = file_.write_text_record(items);
    }
    // An empty item list still makes a record, which the report shows as a single blank before its
    // line end.
    void empty_record() {
        if (!failure_) failure_ = file_.write_text_record(std::span<const TextItem>());
    }
    void formatted(RecordFormat format, std::span<const FieldValue> values) {
        if (!failure_) failure_ = file_.write_formatted(format, values);
    }
    // Empty when no record was refused. After a refusal the later calls write nothing, so callers
    // can ask once at the end.
    FileOutcome outcome() const { return failure_; }

private:
    TextRecordFile& file_;
    FileOutcome failure_;
};

}  // namespace record_path

inline FileOutcome write_banner_by_records(TextRecordFile& report) {
    record_path::RecordSequence records(report);
    for (const std::string_view text : record_path::banner_texts) records.text(text);
    records.empty_record();
    return records.outcome();
}

inline FileOutcome write_run_block_by_records(TextRecordFile& report, const LocalTime& now,
                                              const FieldText& chemical, const ScreeningInputs& inputs,
                                              const ScreeningResult& result) {
    using namespace record_path;
    RecordSequence records(report);
    records.text("Tolvane version 2.3");
    std::string chemical_name(trim_trailing_blanks(chemical));
    // Runs after the trim, so blanks made from line breaks are not trimmed away. One character
    // replaces one, so CR LF becomes two blanks and the length that decides on continuation
    // records stays the same.
    std::replace_if(
        chemical_name.begin(), chemical_name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    records.items({TextItem("chemical:"), TextItem(chemical_name)});
    // Month, day, year is the order of the printed line; LocalTime itself starts with the year.
    const FieldValue time_values[] = {now.month, now.day, now.year, now.hour, now.minute, now.second};
    records.formatted(time_line, time_values);
    records.text(hyphens);
    records.text(" Application      Number of       Total Use    Koc      Soil Aerobic");
    records.text(" rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)");
    records.text(hyphens);
    const FieldValue data_values[] = {inputs.application_rate, inputs.applications, result.total_use,
                                      inputs.koc, inputs.half_life};
    records.formatted(data_line, data_values);
    records.text(hyphens);
    const FieldValue result_values[] = {result.concentration,
                                        std::string_view(result.koc_out_of_range ? "*" : " ")};
    records.formatted(result_line, result_values);
    // The five notes make the block 17 records instead of 12.
    if (result.koc_out_of_range) {
        for (const std::string_view note : koc_notes) records.text(note);
    }
    records.text(asterisks);
    records.empty_record();
    return records.outcome();
}

}  // namespace tolvane::test_support
