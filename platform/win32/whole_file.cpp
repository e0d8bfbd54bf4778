/*
 * Once the temporary file exists, each further step runs only while no error is set, so the first
 * failure is the one returned and also triggers the removal.
 */
#include "platform/whole_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvane {

namespace {

FileError last_error(FileStep step) { return file_error(step, static_cast<int>(::GetLastError())); }

}  // namespace

FileError write_whole_file(const std::string& path, std::string_view bytes) {
    std::string temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // CREATE_NEW refuses a name already in use, so the next number is tried: process 42 starts
    // with ".part-42-0" and gives up after ".part-42-100".
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path + ".part-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
        handle = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            return last_error(FileStep::open);
        }
    }
    FileError error = write_all(reinterpret_cast<FileHandle>(handle), bytes);
    if (!error && ::FlushFileBuffers(handle) == 0) error = last_error(FileStep::write);
    ::CloseHandle(handle);
    // The handle must be closed by now: it was opened without sharing and would block the rename.
    if (!error && ::MoveFileExA(temporary.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        error = last_error(FileStep::open);
    }
    if (error) ::DeleteFileA(temporary.c_str());
    return error;
}

}  // namespace tolvane
