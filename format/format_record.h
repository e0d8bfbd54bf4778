#pragma once

#include <span>
#include <string>

#include "format/edit_descriptor.h"

namespace tolvane {

// Lays the values out by the list into one record, without a line terminator.
// The record runs from column 1 to the last column written; columns passed
// only by skips inside it are blanks.
std::string format_record(RecordFormat format, std::span<const FieldValue> values);

}  // namespace tolvane
