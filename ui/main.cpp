#include <QApplication>

#include "platform/fatal_error.h"
#include "platform/qt/message_box.h"
#include "ui/command_line.h"
#include "ui/first_show_probe.h"
#include "ui/program_entry.h"
#include "ui/program_identity.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that a shell without a display can ask.
    if (const std::optional<int> status = tolvane::answer_command_line(argc, argv)) {
        return *status;
    }
    QApplication application(argc, argv);
    tolvane::apply_program_identity();
    tolvane::set_fatal_error_presenter(tolvane::fatal_error_box);
    tolvane::install_first_show_probe_if_requested();
    // The desktop gives a program no show command of its own here: the
    // dialog starts as a normal window.
    return tolvane::run_program(tolvane::ShowCommand::normal);
}
