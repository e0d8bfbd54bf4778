#include "platform/file_errors.h"

#include <cerrno>

namespace tolvane {

// From errno to our error number: the one place where this is decided.
//
//   step   errno                                   number
//   open   EACCES, EPERM, EROFS                    9   (after the read-only retry failed too)
//   open   EISDIR (the name is a folder)           9   (no read-only retry: a folder opens for
//                                                        reading and is still no file)
//   open   ENOENT, ENOTDIR (a folder of the path   29
//          is missing or is a file)
//   open   ENXIO, ENODEV                           42  (ENXIO: also a pipe that no one reads)
//   open   ENAMETOOLONG, EILSEQ, EINVAL            43  (EILSEQ and EINVAL: the file system
//                                                        refuses the characters of the name)
//   open   EMFILE, ENFILE, ETXTBSY, anything else  30
//   lock   any (another process of ours holds it)  30
//   position any but ESPIPE and EINVAL            30  (those two: the file cannot seek to
//                                                        its end, and the caller skips the step)
//   write  any (ENOSPC, EDQUOT, EFBIG, EIO, ...)   38  (also when cutting the run trace off, and
//                                                        EAGAIN: a pipe still full after the wait)
//
// An empty name never reaches the system: the caller refuses it with 43. A
// write to a file opened for reading only is refused by the caller with 47
// before any write call.
int file_error_number(FileStep step, int errno_value) {
    if (const int by_step = error_number_of_step(step); by_step != 0) return by_step;
    switch (errno_value) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return error_access_denied;
        case ENOENT:
        case ENOTDIR: return error_file_not_found;
        case ENXIO:
        case ENODEV: return error_no_such_device;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL: return error_file_name;
        default: return error_open_failure;
    }
}

bool open_refusal_allows_read_only(int errno_value) {
    return errno_value == EACCES || errno_value == EPERM || errno_value == EROFS;
}

}  // namespace tolvane
