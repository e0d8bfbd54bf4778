/*
 * Reports a fatal error and ends the process. The text goes first to the current presenter, a
 * pointer shared by the whole process that falls back to standard error and is never null. Cleanup
 * starts only once the presenter has returned.
 */
#include "platform/fatal_error.h"

#include <cstdio>
#include <string>
#include <cstdint>

#include "platform/process_end.h"

namespace tolvane {

namespace {

void present_on_stderr(std::string_view caption, std::string_view message) {
    std::string text(caption);
    text += '\n';
    text += message;
    write_to_standard_error(text);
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
    // Comes after the hook, so that whatever the hook leaves in stdio buffers is written out too;
    // a null argument flushes every output stream.
    std::fflush(nullptr);
    // No exit(): the failure may come from deep inside the dialog program's
    // event handling, where running static destructors is unsafe.
    end_process(0xC0000000u + static_cast<std::uint32_t>(error_number));
}

}  // namespace tolvane
