#pragma once
// Interim: replaced by the report layer's direct renderer.
#include <string>
#include "input/field_text.h"
#include "model/screening.h"
#include "platform/clock.h"
#include "report/text_record_file.h"
namespace tolvane {
void append_banner_text(std::string& out);
void append_run_block_text(std::string& out, const LocalTime& now, const FieldText& chemical,
                           const ScreeningInputs& inputs, const ScreeningResult& result);
FileOutcome write_records_interim(TextRecordFile& file, std::string_view records);
}  // namespace tolvane
