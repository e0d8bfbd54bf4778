#pragma once

#include <string_view>

#include "app/dialog_record.h"
#include "platform/save_chooser_record.h"

namespace tolvane {

// What the dialog program (app/dialog_program.h) asks of a windowing
// platform, and all it asks. A front end implements these operations on its
// own windowing and passes them to run_dialog_program; the callbacks, the
// start-up failure and the order of the program's steps stay in app/. A new
// front end is one more implementation of this class: nothing in app/ changes.
class DialogPlatform {
public:
    virtual ~DialogPlatform() = default;

    // Builds `record` from the dialog template `template_id`: its controls
    // with their template texts and no callbacks (a push button's default
    // action closes the dialog). False, record untouched, when there is no
    // such template or it cannot be read.
    virtual bool load_template(int template_id, DialogRecord& record) = 0;

    // Creates the record's window with no owner, from the record's template,
    // as the record's view; runs the dialog's callback with
    // CallbackKind::created; and shows the window as the desktop asked the
    // program to show its first window. Returns at once (the dialog is
    // modeless). True when the window exists.
    virtual bool show_modeless(DialogRecord& record) = 0;

    // Runs the thread's message loop, with the dialog's keyboard handling,
    // until the quit message arrives; returns the value it carries.
    virtual int run_until_quit() = 0;

    // Posts the quit message with `exit_value`: the running loop, and every
    // box waiting inside it, ends.
    virtual void post_quit(int exit_value) = 0;

    // A box with `text` and `caption` (Windows-1252) and an OK button only. It
    // has no owner, so the dialog stays usable while it waits; returns when
    // the user dismisses it.
    virtual void show_box(std::string_view text, std::string_view caption) = 0;

    // Shows the Save-As chooser that `chooser` describes and waits, the dialog
    // staying usable. True when the user accepted a name and it was written
    // into `chooser.file` with its NUL; false, `chooser.file` untouched, after
    // a cancel or when the path with its NUL does not fit into `max_file`.
    virtual bool choose_save_file(SaveChooserRecord& chooser) = 0;
};

}  // namespace tolvane
