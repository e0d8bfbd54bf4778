#include "platform/files.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/file_errors.h"

namespace tolvane {

namespace {

constexpr DWORD max_absolute_path_characters = 256;

HANDLE as_handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

int last_error() { return static_cast<int>(::GetLastError()); }

// A file carrying the read-only attribute is opened for reading only even
// where the system would let this user write it (Wine run by root maps the
// attribute to the Unix write bits, which root may ignore); Windows itself
// refuses the write open, with the same outcome.
bool marked_read_only(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool is_disk_file(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

bool current_position(HANDLE handle, LARGE_INTEGER& position) {
    const LARGE_INTEGER zero{};
    return ::SetFilePointerEx(handle, zero, &position, FILE_CURRENT) != 0;
}

// After a write that failed part-way: a disk file loses the part that was
// written, so that what it holds ends where the refused bytes were to begin.
void take_back_to(HANDLE handle, LARGE_INTEGER start) {
    if (!is_disk_file(handle)) return;
    if (::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != 0) ::SetEndOfFile(handle);
}

}  // namespace

std::string system_file_name(std::string_view typed) { return std::string(typed); }

std::string absolute_path(std::string_view name) {
    const std::string given(name);
    char full[1024];
    const DWORD length = ::GetFullPathNameA(given.c_str(), sizeof full, full, nullptr);
    // Too long, refused, or not fitting the buffer (the length then counts the
    // NUL as well): the name stays as given.
    if (length == 0 || length > max_absolute_path_characters) return given;
    return std::string(full, length);
}

bool name_has_valid_characters(std::string_view name) {
    // The five bytes that Windows-1252 leaves undefined come back as '?'.
    return cp1252_to_utf8(name).find_first_of("?*") == std::string::npos;
}

bool name_is_too_long(std::string_view os_name) { return os_name.size() > max_name_characters; }

OpenedFile open_shared_read(const std::string& path) {
    OpenedFile opened;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!marked_read_only(path)) {
        // Others may read the file while it is open, not write it.
        handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const int refusal = last_error();
            if (!open_refusal_allows_read_only(refusal)) {
                opened.error = file_error(FileStep::open, refusal);
                return opened;
            }
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        // OPEN_ALWAYS here too: a file that may not be created is refused as
        // access denied, not as missing.
        handle = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            opened.error = file_error(FileStep::open, last_error());
            return opened;
        }
        opened.read_only = true;
    }
    opened.handle = reinterpret_cast<FileHandle>(handle);
    return opened;
}

FileError move_to_end(FileHandle file) {
    if (::SetFilePointer(as_handle(file), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR) {
        return file_error(FileStep::position, last_error());
    }
    return {};
}

FileError write_all(FileHandle file, std::string_view bytes) {
    const HANDLE handle = as_handle(file);
    LARGE_INTEGER start{};
    const bool known_start = current_position(handle, start);
    // One WriteFile per record; a disk file takes it whole or refuses it, and
    // the loop only goes on after a short write to a pipe or device.
    while (!bytes.empty()) {
        DWORD written = 0;
        const BOOL ok =
            ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (!ok || written == 0) {
            const FileError error = file_error(FileStep::write, last_error());
            if (known_start) take_back_to(handle, start);
            return error;
        }
        bytes.remove_prefix(written);
    }
    return {};
}

std::int64_t write_position(FileHandle file) {
    const HANDLE handle = as_handle(file);
    LARGE_INTEGER position{};
    if (!is_disk_file(handle) || !current_position(handle, position)) return -1;
    return position.QuadPart;
}

FileError cut_back_to(FileHandle file, std::int64_t position) {
    const HANDLE handle = as_handle(file);
    if (position < 0 || !is_disk_file(handle)) return {};
    LARGE_INTEGER start{};
    start.QuadPart = position;
    if (::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) == 0 || ::SetEndOfFile(handle) == 0) {
        return file_error(FileStep::write, last_error());
    }
    return {};
}

FileError cut_off_at_position(FileHandle file) {
    const HANDLE handle = as_handle(file);
    if (!is_disk_file(handle)) return {};  // a pipe or device has no end to cut
    if (::SetEndOfFile(handle) == 0) return file_error(FileStep::write, last_error());
    return {};
}

void close_handle(FileHandle file) {
    if (file != no_file_handle) ::CloseHandle(as_handle(file));
}

}  // namespace tolvane
