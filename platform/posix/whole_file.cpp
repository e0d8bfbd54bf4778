#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tolvane {

namespace {

// A name beside `path` that no other file has: created here, exclusively.
int create_temporary_beside(const std::string& path, std::string& temporary) {
    for (unsigned attempt = 0;; ++attempt) {
        temporary = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST || attempt == 100) return handle;
    }
}

}  // namespace

FileError write_whole_file(const std::string& path, std::string_view bytes) {
    std::string temporary;
    const int handle = create_temporary_beside(path, temporary);
    if (handle < 0) return file_error(FileStep::open, errno);
    FileError error = write_all(handle, bytes);
    // The bytes reach the disk before the name does, so that a crash right
    // after the rename cannot leave an empty file under the name.
    if (!error && ::fsync(handle) != 0 && errno != EINVAL) error = file_error(FileStep::write, errno);
    if (::close(handle) != 0 && !error) error = file_error(FileStep::write, errno);
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = file_error(FileStep::open, errno);
    if (error) ::unlink(temporary.c_str());
    return error;
}

}  // namespace tolvane
