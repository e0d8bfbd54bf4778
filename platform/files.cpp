#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <vector>

#include "platform/file_errors.h"

namespace tolvane {

namespace {

constexpr std::size_t max_absolute_path_characters = 256;

// Every handle given out and not yet closed, so that the fatal path can close
// them all.
std::vector<int>& open_handles() {
    static std::vector<int> handles;
    return handles;
}

// UTF-8 characters: every byte that does not continue a sequence.
std::size_t character_count(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string current_directory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
    return buffer;
}

// Resolves ".", ".." and repeated slashes of an absolute name without looking
// at the file system; ".." at the root stays at the root. A trailing slash
// stays, so that the system still sees a name that must be a folder.
std::string lexically_normal(std::string_view absolute) {
    std::string normal;
    normal.reserve(absolute.size());
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string_view::npos) end = absolute.size();
        const std::string_view part = absolute.substr(start, end - start);
        if (part == "..") {
            normal.resize(std::min(normal.size(), normal.rfind('/')));
        } else if (!part.empty() && part != ".") {
            normal += '/';
            normal += part;
        }
        start = end + 1;
    }
    const bool names_folder = absolute.ends_with('/') || absolute.ends_with("/.") ||
                              absolute.ends_with("/..");
    if (normal.empty() || names_folder) normal += '/';
    return normal;
}

}  // namespace

std::string absolute_path(std::string_view name) {
    std::string joined;
    if (name.starts_with('/')) {
        joined = name;
    } else {
        joined = current_directory();
        if (joined.empty()) return std::string(name);
        joined += '/';
        joined += name;
    }
    std::string normal = lexically_normal(joined);
    if (character_count(normal) > max_absolute_path_characters) return std::string(name);
    return normal;
}

OpenedFile open_shared_read(const std::string& path) {
    OpenedFile opened;
    int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (handle < 0) {
        const int refusal = errno;
        if (!open_refusal_allows_read_only(refusal)) {
            opened.error_number = file_error_number(FileStep::open, refusal);
            return opened;
        }
        // O_CREAT here too: a file that may not be created is refused as
        // access denied, not as missing.
        handle = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (handle < 0) {
            opened.error_number = file_error_number(FileStep::open, errno);
            return opened;
        }
        opened.read_only = true;
    }
    // Others may read the file but not write it: a write lock keeps out every
    // other opener of ours, and a read lock (for a read-only open) keeps out
    // every other writer of ours. A file system without such locks leaves the
    // file unshared-guarded rather than unusable.
    struct flock whole_file {};
    whole_file.l_type = opened.read_only ? F_RDLCK : F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    if (::fcntl(handle, F_OFD_SETLK, &whole_file) < 0 && (errno == EAGAIN || errno == EACCES)) {
        const int conflict = errno;
        ::close(handle);
        opened.error_number = file_error_number(FileStep::lock, conflict);
        return opened;
    }
    open_handles().push_back(handle);
    opened.handle = handle;
    return opened;
}

int move_to_end(int handle) {
    if (::lseek(handle, 0, SEEK_END) < 0 && errno != ESPIPE) {
        return file_error_number(FileStep::open, errno);
    }
    return 0;
}

int write_all(int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return file_error_number(FileStep::write, errno);
        }
        if (written == 0) return file_error_number(FileStep::write, ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int write_all_or_nothing(int handle, std::string_view bytes) {
    const off_t start = ::lseek(handle, 0, SEEK_CUR);
    const int error = write_all(handle, bytes);
    if (error != 0 && start >= 0 && ::ftruncate(handle, start) == 0) {
        ::lseek(handle, start, SEEK_SET);
    }
    return error;
}

int cut_off_at_position(int handle) {
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0) {
        if (errno == ESPIPE) return 0;
        return file_error_number(FileStep::write, errno);
    }
    while (::ftruncate(handle, position) < 0) {
        const int refusal = errno;
        if (refusal == EINTR) continue;
        struct stat status {};
        if (refusal == EINVAL && ::fstat(handle, &status) == 0 && !S_ISREG(status.st_mode)) {
            return 0;
        }
        return file_error_number(FileStep::write, refusal);
    }
    return 0;
}

void close_handle(int handle) {
    std::vector<int>& handles = open_handles();
    const auto it = std::find(handles.begin(), handles.end(), handle);
    if (it == handles.end()) return;
    handles.erase(it);
    ::close(handle);
}

void close_all_open_handles() {
    for (const int handle : open_handles()) ::close(handle);
    open_handles().clear();
}

}  // namespace tolvane
