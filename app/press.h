#pragma once

#include <array>
#include <optional>

#include "app/screen_fields.h"
#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/file_failure.h"
#include "report/text_record_file.h"

namespace tolvane {

// One press of "run": the same steps for the dialog's run command and for
// every row of the batch.
struct Press {
    ScreenedFields fields;                  // the inputs, each field's message, the error count
    std::optional<ScreeningResult> result;  // computed when every number was accepted
};

// Screens the four numeric texts against the inputs carried from before (the
// dialog's previous press; fresh inputs for a batch row) and computes the
// concentration when all of them are accepted.
Press screen_press(const std::array<FieldText, numeric_field_count>& numbers, const ScreeningInputs& carried);

// Appends an accepted press to the report: the banner first when asked (the
// first press under a report name), then the run block stamped `now`. A
// refused press takes back what it wrote of them, so the report ends where
// the press began: earlier run blocks stay, none is ever torn.
[[nodiscard]] FileOutcome append_press(TextRecordFile& report, bool with_banner, const LocalTime& now,
                                       const FieldText& chemical, const ScreeningInputs& inputs,
                                       const ScreeningResult& result);

}  // namespace tolvane
