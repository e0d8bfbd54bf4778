#include "platform/streams.h"

#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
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

void make_standard_streams_valid() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor is this one.
        const int null_device = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null_device >= 0 && null_device != stream) ::close(null_device);
    }
}

namespace {

FileIdentity identity_of(const struct stat& status) {
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return {};
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

FileIdentity identity_of_path(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? identity_of(status) : FileIdentity{};
}

FileIdentity identity_of_handle(FileHandle handle) {
    struct stat status {};
    return ::fstat(static_cast<int>(handle), &status) == 0 ? identity_of(status) : FileIdentity{};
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
    // The shared open first, for its rules on links and pipes and its lock;
    // then emptied, and a pipe made to wait for its reader again.
    OpenedFile opened = open_shared_read(path);
    if (opened.error) return opened;
    const int handle = static_cast<int>(opened.handle);
    if (opened.read_only) {
        close_handle(opened.handle);
        return {file_error(FileStep::open, EACCES), no_file_handle, false};
    }
    if (const FileError cut = cut_back_to(opened.handle, 0)) {
        close_handle(opened.handle);
        return {cut, no_file_handle, false};
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return opened;
}

ReadResult read_some(FileHandle handle, std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle), buffer.data(), buffer.size());
        if (n >= 0) return {static_cast<std::size_t>(n), {}};
        if (errno != EINTR) return {0, file_error(FileStep::read, errno)};
        // A request to stop ends the input here; the reader of a table takes
        // no row that it cut short.
        if (stop_signal_received() != 0) return {};
    }
}

bool wait_for_input(FileHandle handle) {
    // The wait is cut into short ones, each followed by a look for a request
    // to stop: on a thread that blocks the stop signals none cuts it short.
    constexpr int look_every_ms = 50;
    for (;;) {
        if (stop_signal_received() != 0) return false;
        pollfd readable{static_cast<int>(handle), POLLIN, 0};
        const int ready = ::poll(&readable, 1, look_every_ms);
        // Input, its end, or a fault that the read itself will report.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return stop_signal_received() == 0;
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
