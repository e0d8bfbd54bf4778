#pragma once

#include <cstddef>
#include <string>

#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

// Text written to a file in blocks of whole lines.
struct BlockOutput {
    FileHandle handle = no_file_handle;
    std::string buffer;  // whole lines not yet handed to the system
    std::size_t block_size = 64 * 1024;
};

BlockOutput block_output(FileHandle handle);

// Writes the buffer out once a block has gathered. Call it after whole lines
// only.
FileError lines_written(BlockOutput& out);

// Writes out everything in the buffer, which is emptied either way. A block
// the system refuses part way is cut back off a regular file (the platform's
// write_all), so that every line in the file stays whole.
FileError flush_output(BlockOutput& out);

}  // namespace tolvane
