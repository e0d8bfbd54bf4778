#pragma once

namespace tolvane {

// The error numbers that a refused file operation ends the program with; the
// user sees them as "severe (n)" and the process ends with C0000000 hex plus n.
inline constexpr int error_access_denied = 9;    // permission to access file denied
inline constexpr int error_file_not_found = 29;  // a folder of the path is missing
inline constexpr int error_open_failure = 30;    // too many files, held by another, other refusals
inline constexpr int error_during_write = 38;    // a record or the cut-off failed
inline constexpr int error_no_such_device = 42;
inline constexpr int error_file_name = 43;           // not a valid file name
inline constexpr int error_write_to_read_only = 47;  // file could only be opened for reading

// What was being done when the operating system refused.
enum class FileStep {
    open,      // opening or creating, either mode
    lock,      // taking the sharing lock right after the open (POSIX)
    position,  // moving to the end of a file that opened fine
    write,     // writing a record, or cutting the file off behind it
    read,      // reading an input table (told by the system's own words; counted as 30)
};

// Past the open the step alone decides, on every platform: a refused lock or
// move to the end is an open failure, a refused write or cut-off a write
// error. 0 for the open, whose number depends on the system's code.
constexpr int error_number_of_step(FileStep step) {
    switch (step) {
        case FileStep::lock:
        case FileStep::position: return error_open_failure;
        case FileStep::write: return error_during_write;
        case FileStep::read: return error_open_failure;
        case FileStep::open: break;
    }
    return 0;
}

// The one table from the system's error code (errno on POSIX, GetLastError's
// value on Windows) to our error number; see file_errors.cpp and
// win32/file_errors.cpp.
int file_error_number(FileStep step, int system_error);

// A refusal as a value: our error number and what the system said.
struct FileError {
    int number = 0;       // one of the error numbers above; 0: no refusal
    int system_code = 0;  // errno on POSIX, GetLastError's value on Windows; 0 when our own rules refused

    explicit operator bool() const { return number != 0; }
};

inline FileError file_error(FileStep step, int system_error) {
    return {file_error_number(step, system_error), system_error};
}

// Whether an open refused with this code is retried for reading only.
bool open_refusal_allows_read_only(int system_error);

}  // namespace tolvane
