#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// A refused open or write of a text record file, as a value: the report layer
// never ends the program; each front end decides what a refusal means (the
// dialog shows the stop box and ends, the batch tells one line).
struct FileFailure {
    int error_number = 0;  // 9, 29, 30, 38, 42, 43 or 47 (platform/file_errors.h)
    int unit = 0;
    std::string path;     // as the message shows it (system encoding)
    int system_code = 0;  // errno or GetLastError's value; 0 when our own rules refused
};

// Nothing when the step was done.
using FileOutcome = std::optional<FileFailure>;

// The message for a file error: "error during write, unit 10, file /x/out.txt".
std::string file_error_message(int error_number, int unit, std::string_view path);
std::string file_error_message(const FileFailure& failure);

}  // namespace tolvane
