#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Shows a fatal error to the user and returns when the user has seen it. The
// default writes the caption and the message to standard error; the dialog
// program plugs in an application-modal stop box.
using FatalErrorPresenter = void (*)(std::string_view caption, std::string_view message);

// nullptr restores the default.
void set_fatal_error_presenter(FatalErrorPresenter presenter);

inline constexpr std::string_view fatal_error_caption = "tolvane3 - Fatal Error";
inline constexpr std::string_view run_time_error_prefix = "tolvane3 run-time error";

// "<prefix>: severe (<n>): <message>" followed by CR LF: the text of the box.
std::string fatal_error_text(int error_number, std::string_view message);

// Run once the user has seen the error, before the process ends: the caller's
// way to close its open files.
using BeforeFatalExit = void (*)();

// Presents fatal_error_text(error_number, message), then runs `before_exit`
// (when given) and ends the process with the exit code C0000000 hex plus the
// error number. POSIX keeps only the low eight bits of an exit code, so the
// status seen by a parent is the error number itself.
[[noreturn]] void fail_fatally(int error_number, std::string_view message,
                               BeforeFatalExit before_exit = nullptr);

}  // namespace tolvane
