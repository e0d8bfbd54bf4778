#pragma once

#include "app/dialog_record.h"
#include "platform/qt/message_loop.h"
#include "platform/qt/show_command.h"
#include "app/dialog_template.h"

namespace tolvane {

// Builds `record` from template `template_id` of `templates`: its controls
// with their template texts, no callbacks (a push button's default action
// closes the dialog). False, record untouched, when there is no such template.
bool dialog_load(int template_id, DialogRecord& record, const TemplateTable& templates = program_templates());

// Creates the record's window with no owner from the same template, runs the
// dialog's callback with CallbackKind::created and shows the window as
// `show_command` asks. True when the window exists.
bool dialog_show_modeless(DialogRecord& record, ShowCommand show_command,
                          const TemplateTable& templates = program_templates());

// The keyboard handling of the active dialog, offered every queued message:
// Tab and Shift+Tab move through the tab stops in template order, arrow keys
// move from a push button to the next or previous control of its group,
// Enter clicks a focused push button and is otherwise a command for id 1, Esc
// is a command for id 2. True when consumed; false when no dialog of the
// program is the active window.
bool dialog_pretranslate(const PlatformMessage& message);

}  // namespace tolvane
