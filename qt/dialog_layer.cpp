/*
 * Turns a dialog template into a live dialog in two steps. Loading fills a DialogRecord with the
 * template's controls and texts; showing looks the template up again by the id kept in the record,
 * builds the window, hands it to the record and displays it. Loading must therefore come first,
 * with the same template table.
 */
#include "qt/dialog_layer.h"

#include <memory>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "qt/dialog_window.h"
#include "app/dialog_view.h"

namespace tolvane {
namespace {

ControlKind kind_of(ControlClass control_class) {
    switch (control_class) {
        case ControlClass::button: return ControlKind::push_button;
        case ControlClass::edit: return ControlKind::edit;
        case ControlClass::static_text: break;
    }
    return ControlKind::label;
}

}  // namespace

bool dialog_load(int template_id, DialogRecord& record, const TemplateTable& templates) {
    const DialogTemplate* dialog_template = find_template(templates, template_id);
    if (dialog_template == nullptr) {
        return false;
    }
    DialogRecord loaded;
    loaded.template_id = template_id;
    for (const TemplateControl& control : dialog_template->controls) {
        loaded.controls.push_back(
            DialogControl{control.id, kind_of(control.control_class), std::string(control.text), nullptr});
    }
    record = std::move(loaded);
    return true;
}

bool dialog_show_modeless(DialogRecord& record, ShowCommand show_command, const TemplateTable& templates) {
    const DialogTemplate* dialog_template = find_template(templates, record.template_id);
    if (dialog_template == nullptr || record.view != nullptr) {
        return false;
    }
    auto owned = std::make_unique<DialogWindow>(*dialog_template, record);
    DialogWindow* window = owned.get();
    // The record owns the window from here on, so the raw pointer is good only while the record
    // keeps its view.
    record.view = std::move(owned);

    // The texts the record holds now (template texts, or set before the
    // window existed) are what the controls start with.
    std::vector<int> ids;
    for (const DialogControl& control : record.controls) {
        ids.push_back(control.id);
    }
    // show_texts also keeps the fields' change handlers from writing these texts back into the
    // record.
    window->show_texts(record, ids);

    // The first tab stop has the focus, as a dialog starts.
    for (QWidget* widget : window->control_widgets()) {
        // Controls without the tab stop style got click focus or none, so this test passes them
        // over.
        if (widget->focusPolicy() & Qt::TabFocus) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    dialog_notify(record, CallbackKind::created);
    // Tested before the window is touched again, since the callback may have ended the dialog.
    if (record.destroyed) {
        return false;  // the dialog's callback destroyed it already
    }
    if (show_command == ShowCommand::minimized) {
        window->showMinimized();
    } else {
        window->show();
    }
    return true;
}

}  // namespace tolvane
