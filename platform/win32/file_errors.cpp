#include "platform/file_errors.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvane {

namespace {

struct Refusal {
    DWORD code;  // GetLastError's value
    int error_number;
};

// From GetLastError to our error number when an open is refused: the one
// place where this is decided. A code not listed is an open failure (30).
// Writing and cutting the run trace off fail with 38 whatever the code, and
// moving to the end of a file that opened fine with 30.
constexpr Refusal open_refusals[] = {
    {ERROR_ACCESS_DENIED, error_access_denied},  // after the read-only retry failed too;
    {ERROR_WRITE_PROTECT, error_access_denied},  // also a folder given as the name
    {ERROR_PATH_NOT_FOUND, error_file_not_found},    {ERROR_FILE_NOT_FOUND, error_file_not_found},
    {ERROR_SHARING_VIOLATION, error_open_failure},  // another program holds it for writing
    {ERROR_TOO_MANY_OPEN_FILES, error_open_failure}, {ERROR_DISK_FULL, error_during_write},
    {ERROR_HANDLE_DISK_FULL, error_during_write},    {ERROR_NOT_READY, error_no_such_device},
    {ERROR_BAD_UNIT, error_no_such_device},          {ERROR_INVALID_DRIVE, error_no_such_device},
    {ERROR_INVALID_NAME, error_file_name},           {ERROR_FILENAME_EXCED_RANGE, error_file_name},
    {ERROR_BAD_PATHNAME, error_file_name},
};

}  // namespace

int file_error_number(FileStep step, int system_error) {
    if (const int by_step = error_number_of_step(step); by_step != 0) return by_step;
    for (const Refusal& refusal : open_refusals) {
        if (refusal.code == static_cast<DWORD>(system_error)) return refusal.error_number;
    }
    return error_open_failure;
}

bool open_refusal_allows_read_only(int system_error) {
    return static_cast<DWORD>(system_error) == ERROR_ACCESS_DENIED ||
           static_cast<DWORD>(system_error) == ERROR_WRITE_PROTECT;
}

}  // namespace tolvane
