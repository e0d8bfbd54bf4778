#pragma once

#include <string_view>

#include "app/dialog_record.h"
#include "app/output_chooser_state.h"
#include "platform/qt/show_command.h"
#include "app/dialog_template.h"

namespace tolvane {

inline constexpr std::string_view start_up_failure_text = "Error initializing application tolvane3";
inline constexpr std::string_view start_up_failure_caption = "Error";

// The dialog's own callback: on DESTROYED it posts the quit message with
// value 0; every other kind is ignored.
void on_dialog_event(DialogRecord& record, int id, int kind);

// The whole program: loads the main dialog from `templates`, binds its
// callbacks, shows it as `show_command` asks with the default output name,
// and runs the message loop until "exit". Returns the exit status: the quit
// message's value, or 0 after the start-up failure box.
int run_program(ShowCommand show_command, const TemplateTable& templates = program_templates());

}  // namespace tolvane
