#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"

namespace tolvane {

// The report's banner and run block rendered straight into memory: each record
// with its CR LF, byte for byte what TextRecordFile writes for the same
// records one at a time (free-form records of text, formatted records of the
// time, the inputs and the result). The fixed records are constant text; only
// the chemical's name, the time and the numbers are rendered per block. Hand
// the bytes to TextRecordFile::write_records.

// The banner's eight records.
std::string_view banner_records();

// The most bytes one run block takes (a name of 256 characters and the Koc
// note): a buffer of this size holds any block.
inline constexpr std::size_t max_run_block_size = 2048;

// The bytes of the run block of this chemical: 12 records, or 17 when the Koc
// lies beyond the regression; a long name continues on records of its own.
std::size_t run_block_size(const FieldText& chemical, bool koc_out_of_range);

// A run block's time record ("time is  5/17/2026  14:03:09"), rendered once
// for all the blocks stamped with the same time.
struct TimeRecord {
    static constexpr std::size_t size = 31;  // 29 columns and CR LF
    std::array<char, size> text;
};
TimeRecord time_record_of(const LocalTime& now);

// Renders the run block stamped with `now` into `out`, which has room for
// run_block_size(chemical, result.koc_out_of_range) bytes, and returns the end
// of what it wrote. Allocates nothing.
char* render_run_block(char* out, const LocalTime& now, const FieldText& chemical,
                       const ScreeningInputs& inputs, const ScreeningResult& result);

// Appends the run block to `blocks`; a string that is reused allocates only
// while it grows.
void append_run_block(std::string& blocks, const LocalTime& now, const FieldText& chemical,
                      const ScreeningInputs& inputs, const ScreeningResult& result);

// The same with the time record rendered before.
char* render_run_block(char* out, const TimeRecord& time, const FieldText& chemical,
                       const ScreeningInputs& inputs, const ScreeningResult& result);
void append_run_block(std::string& blocks, const TimeRecord& time, const FieldText& chemical,
                      const ScreeningInputs& inputs, const ScreeningResult& result);
// The concentration's field of the result record (ES10.2), for a caller
// that shows the same field elsewhere and renders it once for both.
struct ConcentrationField {
    static constexpr int width = 10;
    static constexpr int digits = 2;
    std::array<char, width> text;
    friend bool operator==(const ConcentrationField&, const ConcentrationField&) = default;
};
ConcentrationField concentration_field(float concentration);

// The same for a chemical whose name as the report shows it is known (the
// field without its trailing blanks, at most FieldText::size characters),
// with the result's concentration field rendered before.
void append_run_block(std::string& blocks, const TimeRecord& time, std::string_view shown_name,
                      const ScreeningInputs& inputs, const ScreeningResult& result,
                      const ConcentrationField& concentration);

}  // namespace tolvane
