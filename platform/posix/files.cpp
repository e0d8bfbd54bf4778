#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstddef>

#include "platform/codepage.h"
#include "platform/file_errors.h"
#include "platform/write_signals.h"

namespace tolvane {

namespace {

constexpr std::size_t max_absolute_path_characters = 256;

// How long a write waits for a pipe or device that has no room before it
// counts as failed: a reader that has stopped reading must not freeze the
// program.
constexpr int write_wait_milliseconds = 1000;

// UTF-8 characters: every byte that does not continue a sequence.
std::size_t character_count(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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
    const bool names_folder =
        absolute.ends_with('/') || absolute.ends_with("/.") || absolute.ends_with("/..");
    if (normal.empty() || names_folder) normal += '/';
    return normal;
}

// A pipe or device opened without blocking: whether it takes more bytes
// within the bounded wait.
bool has_room_soon(int handle) {
    pollfd writable{handle, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&writable, 1, write_wait_milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (writable.revents & POLLOUT) != 0;
}

// After a write that failed part-way: a regular file loses the `written`
// bytes it took, so that what it holds ends where the refused record was to
// begin. A pipe or device cannot take back what it was given.
void take_back(int handle, std::size_t written) {
    struct stat status {};
    if (written == 0 || ::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return;
    const off_t start = ::lseek(handle, 0, SEEK_CUR) - static_cast<off_t>(written);
    if (start < 0) return;
    while (::ftruncate(handle, start) < 0 && errno == EINTR) {
    }
    ::lseek(handle, start, SEEK_SET);
}

// A regular file that grants nobody write access stands for a file marked
// read-only, which stops every user, the administrator too: it is opened for
// reading only even where the system would let root write it.
bool marked_read_only(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The folder part of an absolute or relative name: "." for a bare name.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whether everyone may add names to the folder while only their owners may
// take them away (the sticky bit, as /tmp): there another user can plant a
// link under a name we are about to open, and cannot be stopped by us.
bool shared_sticky(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

struct NameInFolder {
    bool planted_link = false;  // someone else's link in a shared sticky folder: refused
    int open_flags = 0;         // O_NOFOLLOW where no link may be followed at the open
};

// Decides, from the name's folder and the name itself (not followed), how
// the name may be opened. Checked here rather than left to the kernel's
// protected_symlinks, which a system may have switched off. A name that is
// not a link there is opened with O_NOFOLLOW, so that a link planted after
// this look is refused too.
NameInFolder look_at_name(const std::string& path) {
    struct stat folder {};
    if (::stat(folder_of(path).c_str(), &folder) != 0 || !shared_sticky(folder)) return {};
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return {false, O_NOFOLLOW};
    const bool trusted = entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
    return {!trusted, 0};
}

// An open of `path` under the rule of look_at_name: a planted link fails as
// access denied (EACCES), also when it appeared between the look and the open.
int open_in_folder(const std::string& path, int flags, const NameInFolder& name) {
    if (name.planted_link) {
        errno = EACCES;
        return -1;
    }
    const int handle = ::open(path.c_str(), flags | name.open_flags, 0666);
    if (handle < 0 && errno == ELOOP && (name.open_flags & O_NOFOLLOW) != 0) errno = EACCES;
    return handle;
}

// Pipes and sockets have no position (ESPIPE); some devices and the files of
// /proc and /sys have one but cannot seek to their end or be cut (EINVAL).
// Either way the file opened fine and is written where it stands.
bool unsupported_on_this_file(int errno_value) { return errno_value == ESPIPE || errno_value == EINVAL; }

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

std::string system_file_name(std::string_view typed) { return cp1252_to_utf8(typed); }

bool name_has_valid_characters(std::string_view name) {
    return utf8_to_cp1252(name).find_first_of("?*") == std::string::npos;
}

bool name_is_too_long(std::string_view os_name) { return character_count(os_name) > max_name_characters; }

OpenedFile open_shared_read(const std::string& path) {
    keep_write_refusals_as_values();
    OpenedFile opened;
    const NameInFolder name = look_at_name(path);
    int handle = -1;
    if (!marked_read_only(path)) {
        // Write-only, so that a pipe never has us as its own reader, and
        // non-blocking, so that neither a pipe without a reader nor a device
        // that waits for a line holds the open up: a pipe with no reader is
        // refused.
        handle = open_in_folder(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, name);
        if (handle < 0 && (name.planted_link || !open_refusal_allows_read_only(errno))) {
            opened.error = file_error(FileStep::open, errno);
            return opened;
        }
    }
    if (handle < 0) {
        // O_CREAT here too: a file that may not be created is refused as
        // access denied, not as missing. A file that exists where nothing may
        // be created (a file of /sys) opens without it.
        handle = open_in_folder(path, O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, name);
        if (handle < 0 && open_refusal_allows_read_only(errno)) {
            const int refusal = errno;
            handle = open_in_folder(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, name);
            if (handle < 0) errno = refusal;
        }
        if (handle < 0) {
            opened.error = file_error(FileStep::open, errno);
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
        opened.error = file_error(FileStep::lock, conflict);
        return opened;
    }
    opened.handle = handle;
    return opened;
}

FileError move_to_end(FileHandle file) {
    const int handle = static_cast<int>(file);
    if (::lseek(handle, 0, SEEK_END) < 0 && !unsupported_on_this_file(errno)) {
        return file_error(FileStep::position, errno);
    }
    return {};
}

FileError write_all(FileHandle file, std::string_view bytes) {
    const int handle = static_cast<int>(file);
    std::size_t written_so_far = 0;
    while (written_so_far < bytes.size()) {
        const std::string_view rest = bytes.substr(written_so_far);
        const ssize_t written = ::write(handle, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && has_room_soon(handle)) continue;
            const FileError error = file_error(FileStep::write, errno);
            take_back(handle, written_so_far);
            return error;
        }
        if (written == 0) {
            take_back(handle, written_so_far);
            return file_error(FileStep::write, ENOSPC);
        }
        written_so_far += static_cast<std::size_t>(written);
    }
    return {};
}

std::int64_t write_position(FileHandle file) {
    const off_t position = ::lseek(static_cast<int>(file), 0, SEEK_CUR);
    return position < 0 ? -1 : static_cast<std::int64_t>(position);
}

FileError cut_back_to(FileHandle file, std::int64_t position) {
    const int handle = static_cast<int>(file);
    struct stat status {};
    if (position < 0 || ::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return {};
    // A file that already ends there is not truncated: on ext4 a file cut to
    // nothing is marked to have all its new pages allocated and sent to the
    // disk when it is closed (for programs that rewrite a file in place
    // without syncing it), which makes closing a fresh results file of a
    // hundred megabytes take tens of milliseconds.
    while (status.st_size != position && ::ftruncate(handle, static_cast<off_t>(position)) < 0) {
        if (errno != EINTR) return file_error(FileStep::write, errno);
    }
    if (::lseek(handle, static_cast<off_t>(position), SEEK_SET) < 0)
        return file_error(FileStep::write, errno);
    return {};
}

FileError cut_off_at_position(FileHandle file) {
    const int handle = static_cast<int>(file);
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0) {
        if (unsupported_on_this_file(errno)) return {};
        return file_error(FileStep::write, errno);
    }
    while (::ftruncate(handle, position) < 0) {
        const int refusal = errno;
        if (refusal == EINTR) continue;
        // The position came from the file itself, so EINVAL can only mean that
        // this file has no end to cut.
        if (unsupported_on_this_file(refusal)) return {};
        return file_error(FileStep::write, refusal);
    }
    return {};
}

void close_handle(FileHandle file) {
    if (file >= 0) ::close(static_cast<int>(file));
}

}  // namespace tolvane
