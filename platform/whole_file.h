#pragma once

#include <string>
#include <string_view>

#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

// Puts `bytes` at `path` whole or not at all: written to a new file of a
// temporary name in the same folder, then renamed over `path` once every
// byte is in. On any refusal the temporary file is removed and `path` is left
// as it was; a reader of `path` never sees part of the new content. The file
// gets the mode a newly created file would (0666 before the umask on POSIX).
FileError write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace tolvane
