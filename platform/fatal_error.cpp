#include "platform/fatal_error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tolvane {

namespace {

void write_to_stderr(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n <= 0) return;  // nowhere left to tell it
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void present_on_stderr(std::string_view caption, std::string_view message) {
    std::string text(caption);
    text += '\n';
    text += message;
    write_to_stderr(text);
}

FatalErrorPresenter presenter = present_on_stderr;

}  // namespace

void set_fatal_error_presenter(FatalErrorPresenter replacement) {
    presenter = replacement != nullptr ? replacement : present_on_stderr;
}

std::string fatal_error_text(int error_number, std::string_view message) {
    std::string text(run_time_error_prefix);
    text += ": severe (";
    text += std::to_string(error_number);
    text += "): ";
    text += message;
    text += "\r\n";
    return text;
}

void fail_fatally(int error_number, std::string_view message, BeforeFatalExit before_exit) {
    presenter(fatal_error_caption, fatal_error_text(error_number, message));
    if (before_exit != nullptr) before_exit();
    std::fflush(nullptr);
    // _exit, not exit: the failure may come from deep inside the dialog
    // program's event handling, where running static destructors is unsafe.
    _exit(static_cast<int>(0xC0000000u + static_cast<unsigned>(error_number)));
}

}  // namespace tolvane
