#include "report/file_failure.h"

#include "platform/fatal_error.h"
#include "platform/file_errors.h"
#include "report/text_record_file.h"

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

void fail_on_file(int error_number, int unit, std::string_view path) {
    fail_fatally(error_number, file_error_message(error_number, unit, path), close_all_files);
}

}  // namespace tolvane
