/*
 * Turns a failed file step into one line of text: the error number picks a fixed stem, and the
 * unit and path are appended to it.
 */
#include "report/file_failure.h"

#include "platform/file_errors.h"

namespace tolvane {

namespace {

std::string_view message_stem(int error_number) {
    switch (error_number) {
        case error_access_denied: return "permission to access file denied";
        case error_file_not_found: return "file not found";
        case error_open_failure: return "open failure";
        case error_during_write: return "error during write";
        case error_no_such_device: return "no such device";
        case error_file_name: return "file name specification error";
        case error_write_to_read_only: return "write to READONLY file";
        // An unlisted number gets the same words as error_open_failure, so the message never lacks
        // a stem.
        default: return "open failure";
    }
}

}  // namespace

std::string file_error_message(int error_number, int unit, std::string_view path) {
    std::string message(message_stem(error_number));
    message += ", unit ";
    message += std::to_string(unit);
    message += ", file ";
    message += path;
    return message;
}

// Leaves out system_code, which the message does not show.
std::string file_error_message(const FileFailure& failure) {
    return file_error_message(failure.error_number, failure.unit, failure.path);
}

}  // namespace tolvane
