#pragma once

#include "input/field_text.h"
#include "model/screening.h"
#include "report/text_record_file.h"

namespace tolvane {

// Appends the eight banner records.
void write_banner(TextRecordFile& report);

// Reads the local clock once, then appends the run block: 12 records, or 17
// when the Koc lies beyond the regression (then with the five note lines).
void write_run_block(TextRecordFile& report, const FieldText& chemical,
                     const ScreeningInputs& inputs, const ScreeningResult& result);

}  // namespace tolvane
