#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// The message for a file error: "error during write, unit 10, file /x/out.txt".
std::string file_error_message(int error_number, int unit, std::string_view path);

// Ends the program for a refused open or write of the file of `unit`: shows
// the run-time error, closes every open file and exits with C0000000 hex plus
// the error number.
[[noreturn]] void fail_on_file(int error_number, int unit, std::string_view path);

}  // namespace tolvane
