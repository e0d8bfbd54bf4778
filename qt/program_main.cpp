#include "qt/program_main.h"

#include <QApplication>

#include "platform/fatal_error.h"
#include "platform/write_signals.h"
#include "platform/qt/message_box.h"
#include "platform/qt/runtime_folder.h"
#include "app/dialog_program.h"
#include "platform/qt/show_command.h"
#include "qt/program_identity.h"
#include "qt/qt_dialog_platform.h"

namespace tolvane {

int program_main(int argc, char** argv, void (*after_application)()) {
    // A file-size limit or a reader that leaves a pipe fails the write (38)
    // rather than ending the program without its box.
    keep_write_refusals_as_values();
    provide_runtime_folder();
    QApplication application(argc, argv);
    apply_program_identity();
    set_fatal_error_presenter(fatal_error_box);
    if (after_application != nullptr) {
        after_application();
    }
    // The desktop gives a program no show command of its own here: the
    // dialog starts as a normal window.
    QtDialogPlatform platform(ShowCommand::normal);
    return run_dialog_program(platform);
}

}  // namespace tolvane
