/*
 * Wraps Win32 handles for opening, reading and identifying files and streams. Refused opens and
 * reads come back as FileError values built from GetLastError, whereas queries such as size or
 * identity answer a refusal with a zero or unknown result. Opened files are handed to the caller
 * still open, while identity_of_path closes the handle it opens.
 */
#include "platform/streams.h"

#include "platform/stop_signals.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace tolvane {

namespace {

HANDLE as_handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Takes the CreateFileA result directly, so that GetLastError still holds the code of that call.
OpenedFile opened_or_refused(HANDLE handle) {
    OpenedFile opened;
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error = file_error(FileStep::open, static_cast<int>(::GetLastError()));
    } else {
        opened.handle = reinterpret_cast<FileHandle>(handle);
    }
    return opened;
}

}  // namespace

FileHandle standard_handle(StandardStream stream) {
    DWORD which = STD_ERROR_HANDLE;
    if (stream == StandardStream::input) which = STD_INPUT_HANDLE;
    if (stream == StandardStream::output) which = STD_OUTPUT_HANDLE;
    const HANDLE handle = ::GetStdHandle(which);
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
    // fails; both become no_file_handle.
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ? no_file_handle
                                                               : reinterpret_cast<FileHandle>(handle);
}

// A Windows process has no numbered handles that a later open could take.
void make_standard_streams_valid() {}

namespace {

FileIdentity identity_of_open(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    const DWORD type = ::GetFileType(handle);
    // Other types, such as a console or the null device, stay unknown, and so does a handle whose
    // information is refused.
    if ((type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) ||
        ::GetFileInformationByHandle(handle, &information) == 0) {
        return {};
    }
    // The file index joins two 32-bit halves: high 1 and low 5 give 0x100000005.
    return {true, information.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace

FileIdentity identity_of_path(const std::string& path) {
    // Access 0 is enough to query the file without the right to read or write it, and
    // OPEN_EXISTING keeps a missing name from being created.
    const HANDLE handle =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    const FileIdentity identity = identity_of_open(handle);
    ::CloseHandle(handle);
    return identity;
}

FileIdentity identity_of_handle(FileHandle handle) { return identity_of_open(as_handle(handle)); }

OpenedFile open_for_reading(const std::string& path) {
    OpenedFile opened =
        opened_or_refused(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A refused open is not marked read-only.
    opened.read_only = !opened.error;
    return opened;
}

OpenedFile open_replacing(const std::string& path) {
    // CREATE_ALWAYS empties an existing file, and FILE_SHARE_READ lets others read it but not
    // write it while it is open.
    return opened_or_refused(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

ReadResult read_some(FileHandle handle, std::span<char> buffer) {
    DWORD got = 0;
    if (::ReadFile(as_handle(handle), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) == 0) {
        const DWORD refusal = ::GetLastError();
        // The writer of a pipe has closed its end: that is the end of the input.
        if (refusal == ERROR_BROKEN_PIPE) return {};
        return {0, file_error(FileStep::read, static_cast<int>(refusal))};
    }
    return {got, {}};
}

// A read on Windows is not cut short by Ctrl+C on any thread: the wait
// is the read's own, as on the program's first thread.
bool wait_for_input(FileHandle /*handle*/) { return stop_signal_received() == 0; }

bool is_terminal(FileHandle handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for console handles, so its success alone is the answer and the
    // mode goes unused.
    return ::GetConsoleMode(as_handle(handle), &mode) != 0;
}

std::uint64_t regular_file_size(FileHandle handle) {
    LARGE_INTEGER size{};
    if (::GetFileType(as_handle(handle)) != FILE_TYPE_DISK ||
        ::GetFileSizeEx(as_handle(handle), &size) == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::string describe_system_error(int system_code) {
    char text[512];
    // IGNORE_INSERTS leaves placeholders such as %1 in the text, since no arguments are passed for
    // them.
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                    static_cast<DWORD>(system_code), 0, text, sizeof text, nullptr);
    // The system's text ends with CR LF and often a full stop; one line is wanted.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
        --length;
    }
    // The system had no text for the code, or trimming left nothing: code 5 would then give
    // "system error 5".
    if (length == 0) return "system error " + std::to_string(system_code);
    return std::string(text, length);
}

}  // namespace tolvane
