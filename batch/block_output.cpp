/*
 * Trades many small writes for fewer large ones by gathering lines in memory.
 */
#include "batch/block_output.h"

namespace tolvane {

BlockOutput block_output(FileHandle handle) {
    BlockOutput out;
    out.handle = handle;
    // Leaves room for lines that overshoot the block: 65,536 + 4,096 = 69,632 bytes.
    out.buffer.reserve(out.block_size + 4096);
    return out;
}

FileError lines_written(BlockOutput& out) {
    return out.buffer.size() >= out.block_size ? flush_output(out) : FileError{};
}

FileError flush_output(BlockOutput& out) {
    const FileError error = write_all(out.handle, out.buffer);
    out.buffer.clear();
    return error;
}

}  // namespace tolvane
