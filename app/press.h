#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The same for fields already read (a batch row whose cells were read
// without their texts).
Press screen_press(const ReadFields& read);

// Appends an accepted press to the report: the banner first when asked (the
// first press under a report name), then the run block stamped `now`. A
// refused press takes back what it wrote of them, so the report ends where
// the press began: earlier run blocks stay, none is ever torn.
[[nodiscard]] FileOutcome append_press(TextRecordFile& report, bool with_banner, const LocalTime& now,
                                       const FieldText& chemical, const ScreeningInputs& inputs,
                                       const ScreeningResult& result);

// The same in two steps, for a caller that gathers many presses (a batch):
// render_press appends an accepted press's bytes (the banner first when
// asked, then the run block stamped `now`) to a string the caller owns and
// reuses, so that rendering allocates nothing once the string has grown;
// append_rendered_presses then hands any number of them to the report as one
// group, with append_press's rule: held until the file's next write_out (in
// a file that holds its records in blocks), and a refusal takes back
// everything written of them. The bytes are those append_press writes.
void render_press(std::string& presses, bool with_banner, const LocalTime& now, const FieldText& chemical,
                  const ScreeningInputs& inputs, const ScreeningResult& result);
[[nodiscard]] FileOutcome append_rendered_presses(TextRecordFile& report, std::string_view presses);

}  // namespace tolvane
