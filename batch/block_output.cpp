#include "batch/block_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <cstdio>

namespace tolvane {

namespace {

// Drops the torn end of a line that only partly reached a regular file.
void cut_back_to_whole_line(int handle, std::string_view written) {
    struct stat status{};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return;
    const std::size_t line_end = written.rfind('\n');
    const std::size_t torn = written.size() - (line_end == std::string_view::npos ? 0 : line_end + 1);
    if (torn == 0) return;
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position >= static_cast<off_t>(torn)) {
        if (::ftruncate(handle, position - static_cast<off_t>(torn)) == 0) {
            ::lseek(handle, position - static_cast<off_t>(torn), SEEK_SET);
        }
    }
}

}  // namespace

BlockOutput block_output(int handle) {
    BlockOutput out;
    out.handle = handle;
    out.buffer.reserve(out.block_size + 4096);
    return out;
}

int lines_written(BlockOutput& out) {
    return out.buffer.size() >= out.block_size ? flush_output(out) : 0;
}

int flush_output(BlockOutput& out) {
    std::string_view rest = out.buffer;
    while (!rest.empty()) {
        const ssize_t n = ::write(out.handle, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            cut_back_to_whole_line(out.handle,
                                   std::string_view(out.buffer).substr(0, out.buffer.size() - rest.size()));
            out.buffer.clear();
            return error;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    out.buffer.clear();
    return 0;
}

}  // namespace tolvane
