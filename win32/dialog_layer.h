#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/dialog_record.h"

namespace tolvane {

// The dialog layer on the Windows dialog manager, for the template resources
// of this program.

// Builds `record` from dialog template `template_id` among the program's
// resources: its controls with their template texts, no callbacks (a push
// button's default action closes the dialog). False, record untouched, when
// the template cannot be found or read.
bool dialog_load(int template_id, DialogRecord& record);

// Creates the record's window from the same template with no owner
// (CreateDialogParamA: modeless), runs the dialog's callback with
// CallbackKind::created and shows the window with `show_command`. True when
// the window exists.
bool dialog_show_modeless(DialogRecord& record, int show_command);

// Offers a queued message to the dialog manager's keyboard handling of the
// program's dialog (IsDialogMessageA). True when consumed; false when the
// program has no dialog on the screen or the message is not for it.
bool dialog_pretranslate(MSG& message);

}  // namespace tolvane
