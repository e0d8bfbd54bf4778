#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog_view.h"
#include "input/field_text.h"

namespace tolvane {

// Why a callback runs.
enum class CallbackKind {
    created,    // the dialog's own callback, once, when the window is created
    clicked,    // a push button's, for a click or the platform's key commands
    destroyed,  // the dialog's own callback, once, when the window has gone
};

struct DialogRecord;
using DialogCallback = void (*)(DialogRecord& record, int id, CallbackKind kind);

enum class ControlKind { push_button, edit, label };

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::label;
    std::string text;                   // current text: typed by the user or last set
    DialogCallback callback = nullptr;  // the clicked action of a push button
};

// The dialog as plain data: template id, controls with their texts and
// callbacks, and the texts waiting to be shown when a callback returns.
// Without a view the record works alone, as the run command's tests use it.
struct DialogRecord {
    int template_id = 0;
    std::vector<DialogControl> controls;
    DialogCallback dialog_callback = nullptr;
    std::unique_ptr<DialogView> view;  // the window once shown; the only owner
    // One frame per callback running (callbacks nest inside the waiting of a
    // box); each holds the ids that received a text during that callback.
    std::vector<std::vector<int>> deferred_frames;
    bool writing_texts = false;  // commands arriving meanwhile do nothing
    bool destroyed = false;
};

DialogControl* find_control(DialogRecord& record, int id);
const DialogControl* find_control(const DialogRecord& record, int id);

// Makes `callback` the clicked action of push button `id`; with the template's
// own id it becomes the dialog's callback. False when `id` is neither.
bool dialog_set_callback(DialogRecord& record, int id, DialogCallback callback);

// Drops the trailing blanks of `text` (leading blanks stay; an all-blank text
// becomes empty) and makes the rest the control's text. Shown at once, or, inside a callback, when that
// callback returns. False when `id` is no control.
bool dialog_set_text(DialogRecord& record, int id, std::string_view text);

// The control's current text, up to its first NUL, cut to 256 characters and
// blank-filled. False (field untouched) when `id` is no control.
bool dialog_get_text(const DialogRecord& record, int id, FieldText& field);

// A command for `id` of the given kind (a click, or the platform's key
// commands): runs the control's callback, or a push button's default action:
// every control's current text is copied from the view into the record, the
// view takes its window down, and the dialog's callback runs with
// CallbackKind::destroyed and the template id. Ignored for ids no control has, while the layer writes
// control texts, and once the dialog is destroyed.
void dialog_command(DialogRecord& record, int id, CallbackKind kind = CallbackKind::clicked);

// Runs the dialog's own callback with `kind` (CallbackKind::created when the
// window exists).
void dialog_notify(DialogRecord& record, CallbackKind kind);

// Frees the record and deletes its window, which is normally off the screen
// already (one still open goes without notifications: the record lets go of
// its view before the window is destroyed).
void dialog_release(DialogRecord& record);

}  // namespace tolvane
