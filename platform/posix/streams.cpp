#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvane {

FileHandle standard_handle(StandardStream stream) {
    switch (stream) {
        case StandardStream::input: return STDIN_FILENO;
        case StandardStream::output: return STDOUT_FILENO;
        case StandardStream::error: return STDERR_FILENO;
    }
    return no_file_handle;
}

OpenedFile open_for_reading(const std::string& path) {
    OpenedFile opened;
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        opened.error = file_error(FileStep::open, errno);
    } else {
        opened.handle = handle;
        opened.read_only = true;
    }
    return opened;
}

OpenedFile open_replacing(const std::string& path) {
    OpenedFile opened;
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) {
        opened.error = file_error(FileStep::open, errno);
    } else {
        opened.handle = handle;
    }
    return opened;
}

ReadResult read_some(FileHandle handle, std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle), buffer.data(), buffer.size());
        if (n >= 0) return {static_cast<std::size_t>(n), {}};
        if (errno != EINTR) return {0, file_error(FileStep::read, errno)};
    }
}

bool is_terminal(FileHandle handle) { return ::isatty(static_cast<int>(handle)) == 1; }

std::uint64_t regular_file_size(FileHandle handle) {
    struct stat status {};
    if (::fstat(static_cast<int>(handle), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

std::string describe_system_error(int system_code) { return std::strerror(system_code); }

}  // namespace tolvane
