/*
 * Carries out the dialog program's platform calls by passing each to the Qt dialog layer, message
 * loop or boxes, adding the template table and show command held here. Loading and showing share
 * one table, because showing finds the template again by id.
 */
#include "qt/qt_dialog_platform.h"

#include "platform/qt/message_box.h"
#include "platform/qt/message_loop.h"
#include "platform/qt/save_file_chooser.h"
#include "qt/dialog_layer.h"

namespace tolvane {

bool QtDialogPlatform::load_template(int template_id, DialogRecord& record) {
    return dialog_load(template_id, record, *templates_);
}

bool QtDialogPlatform::show_modeless(DialogRecord& record) {
    return dialog_show_modeless(record, show_command_, *templates_);
}

// The filter sees queued messages first, which is how Tab, Enter, Esc and the arrow keys get their
// dialog meaning.
int QtDialogPlatform::run_until_quit() { return run_message_loop(dialog_pretranslate); }

void QtDialogPlatform::post_quit(int exit_value) { post_quit_message(exit_value); }

void QtDialogPlatform::show_box(std::string_view text, std::string_view caption) {
    message_box(text, caption);
}

bool QtDialogPlatform::choose_save_file(SaveChooserRecord& chooser) { return get_save_file_name(chooser); }

}  // namespace tolvane
