/*
 * Keeps the dialog's state in a plain record and lets the window follow it. A text always goes
 * into the record first; outside callbacks the view shows it at once, while inside one its id
 * waits in the topmost deferred frame. A command runs a push button's callback, or closes the
 * dialog if it has none. After that, texts still change in the record but no longer reach the
 * view.
 */
#include "app/dialog_record.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace tolvane {
namespace {

void show_now(DialogRecord& record, const std::vector<int>& ids) {
    if (record.view == nullptr || record.destroyed || ids.empty()) {
        return;
    }
    // Changing a text may make the view report commands; dialog_command drops them while this is
    // set.
    record.writing_texts = true;
    record.view->show_texts(record, ids);
    record.writing_texts = false;
}

// Runs one callback in its own frame and shows the texts it set as it returns.
void run_callback(DialogRecord& record, DialogCallback callback, int id, CallbackKind kind) {
    // If run is clicked while the guidance callback waits in its box, run gets a second frame, so
    // its texts appear when it returns and not when the box closes.
    record.deferred_frames.emplace_back();
    callback(record, id, kind);
    // Nested callbacks may have reallocated the vector, so the frame is looked up only after the
    // call.
    std::vector<int> ids = std::move(record.deferred_frames.back());
    record.deferred_frames.pop_back();
    show_now(record, ids);
}

void destroy_dialog(DialogRecord& record) {
    // Read before the window goes, so that the destroyed callback finds what the user typed last.
    for (DialogControl& control : record.controls) {
        if (std::optional<std::string> shown = record.view->current_text(control.id)) {
            control.text = std::move(*shown);
        }
    }
    record.view->take_down();
    record.destroyed = true;
    dialog_notify(record, CallbackKind::destroyed);
}

}  // namespace

DialogControl* find_control(DialogRecord& record, int id) {
    auto it = std::find_if(record.controls.begin(), record.controls.end(),
                           [id](const DialogControl& c) { return c.id == id; });
    return it == record.controls.end() ? nullptr : &*it;
}

const DialogControl* find_control(const DialogRecord& record, int id) {
    return find_control(const_cast<DialogRecord&>(record), id);
}

bool dialog_set_callback(DialogRecord& record, int id, DialogCallback callback) {
    if (id == record.template_id) {
        record.dialog_callback = callback;
        return true;
    }
    DialogControl* control = find_control(record, id);
    if (control == nullptr) {
        return false;
    }
    control->callback = callback;
    return true;
}

bool dialog_set_text(DialogRecord& record, int id, std::string_view text) {
    DialogControl* control = find_control(record, id);
    if (control == nullptr) {
        return false;
    }
    const std::size_t last = text.find_last_not_of(' ');
    control->text.assign(last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1));
    if (record.deferred_frames.empty()) {
        show_now(record, {id});
    } else {
        std::vector<int>& frame = record.deferred_frames.back();
        // An id set twice is listed once: the view reads the record when the callback returns, so
        // the last text wins.
        if (std::find(frame.begin(), frame.end(), id) == frame.end()) {
            frame.push_back(id);
        }
    }
    return true;
}

bool dialog_get_text(const DialogRecord& record, int id, FieldText& field) {
    const DialogControl* control = find_control(record, id);
    if (control == nullptr) {
        return false;
    }
    std::string_view text = control->text;
    field = field_text_from(text.substr(0, text.find('\0')));
    return true;
}

void dialog_command(DialogRecord& record, int id, CallbackKind kind) {
    if (record.writing_texts || record.destroyed) {
        return;
    }
    DialogControl* control = find_control(record, id);
    if (control == nullptr || control->kind != ControlKind::push_button) {
        return;
    }
    if (control->callback != nullptr) {
        run_callback(record, control->callback, id, kind);
    } else if (kind == CallbackKind::clicked && record.view != nullptr) {
        destroy_dialog(record);
    }
}

void dialog_notify(DialogRecord& record, CallbackKind kind) {
    if (record.dialog_callback != nullptr) {
        run_callback(record, record.dialog_callback, record.template_id, kind);
    }
}

void dialog_release(DialogRecord& record) {
    // Goes first because the assignment below would replace the controls before the view, which
    // could then be destroyed beside an emptied record.
    record.view.reset();
    record = DialogRecord{};
}

}  // namespace tolvane
