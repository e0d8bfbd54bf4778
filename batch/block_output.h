#pragma once

#include <cstddef>
#include <string>

namespace tolvane {

// Text written to a descriptor in blocks of whole lines.
struct BlockOutput {
    int handle = -1;
    std::string buffer;  // whole lines not yet handed to the system
    std::size_t block_size = 64 * 1024;
};

BlockOutput block_output(int handle);

// Writes the buffer out once a block has gathered. Call it after whole lines
// only. Returns 0 or the errno of the refused write.
int lines_written(BlockOutput& out);

// Writes out everything in the buffer. When the system refuses part way, a
// regular file is cut back to its last whole line, so that every line in it
// stays whole. Returns 0 or the errno.
int flush_output(BlockOutput& out);

}  // namespace tolvane
