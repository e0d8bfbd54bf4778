#include "platform/whole_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvane {

namespace {

std::optional<FileIdentity> identity_of(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

FileError last_error(FileStep step) { return file_error(step, static_cast<int>(::GetLastError())); }

}  // namespace

std::optional<FileIdentity> identity_of_path(const std::string& path) {
    // No access asked for: the identity of a file held open by anyone.
    const HANDLE handle =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = identity_of(handle);
    ::CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> identity_of_handle(FileHandle handle) {
    if (handle == no_file_handle) return std::nullopt;
    return identity_of(reinterpret_cast<HANDLE>(handle));
}

FileError write_whole_file(const std::string& path, std::string_view bytes) {
    std::string temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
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
    if (!error && ::MoveFileExA(temporary.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        error = last_error(FileStep::open);
    }
    if (error) ::DeleteFileA(temporary.c_str());
    return error;
}

}  // namespace tolvane
