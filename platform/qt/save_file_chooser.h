#pragma once

#include "platform/save_chooser_record.h"

namespace tolvane {

// Shows the chooser and waits, leaving the program's other windows usable.
// True when the user accepted a name and it was written into `file`. False
// when the user cancelled, or when the path with its NUL does not fit into
// `max_file` bytes; `file` is then untouched. Existing files are taken
// without an overwrite question.
bool get_save_file_name(SaveChooserRecord& record);

}  // namespace tolvane
