#pragma once

#include <string>

#include "batch/batch_options.h"
#include "platform/files.h"

namespace tolvane {

// Whether the table, the report, the results and the summary page are
// different files, checked before anything is opened for writing: the
// results and the page are written anew and the report is appended to, so
// any of them on another would destroy it or make the run read its own
// output. Files are compared by
// what the names lead to (device and file, links followed), a name that
// leads nowhere yet by its absolute form, and "-" by the standard stream it
// stands for. Returns the line that tells the clash, naming both, or an
// empty text.
std::string same_file_clash(const BatchOptions& options, FileHandle input);

}  // namespace tolvane
