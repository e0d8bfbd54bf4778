#pragma once

#include <string_view>

#include "app/dialog_platform.h"
#include "app/dialog_record.h"
#include "platform/qt/show_command.h"
#include "platform/save_chooser_record.h"
#include "app/dialog_template.h"

namespace tolvane {

// The dialog program's platform on Qt Widgets: the dialog layer on
// `templates`, Qt's message loop, boxes and Save-As chooser.
class QtDialogPlatform final : public DialogPlatform {
public:
    explicit QtDialogPlatform(ShowCommand show_command, const TemplateTable& templates = program_templates())
        : show_command_(show_command), templates_(&templates) {}

    bool load_template(int template_id, DialogRecord& record) override;
    bool show_modeless(DialogRecord& record) override;
    int run_until_quit() override;
    void post_quit(int exit_value) override;
    void show_box(std::string_view text, std::string_view caption) override;
    bool choose_save_file(SaveChooserRecord& chooser) override;

private:
    ShowCommand show_command_;
    const TemplateTable* templates_;
};

}  // namespace tolvane
