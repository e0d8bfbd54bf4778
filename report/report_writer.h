#pragma once

#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/file_failure.h"
#include "report/text_record_file.h"

namespace tolvane {

// Both append their records (report/run_block.h renders them) until the
// first refusal, which they return.

// Appends the eight banner records.
[[nodiscard]] FileOutcome write_banner(TextRecordFile& report);

// Appends the run block stamped with `now`: 12 records, or 17 when the Koc
// lies beyond the regression (then with the five note lines).
[[nodiscard]] FileOutcome write_run_block(TextRecordFile& report, const LocalTime& now,
                                          const FieldText& chemical, const ScreeningInputs& inputs,
                                          const ScreeningResult& result);

}  // namespace tolvane
