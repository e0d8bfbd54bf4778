#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>
#include <QWidget>

#include "app/dialog_record.h"
#include "app/dialog_template.h"
#include "qt/dialog_units.h"
#include "app/dialog_view.h"

class QCloseEvent;

namespace tolvane {

// The window of a modeless dialog, built from its template and mirroring its
// DialogRecord: what the user types goes into the record at once, and what
// the record shows comes back through its view. Nothing but the record's own
// default action closes it; the record owns it and deletes it.
class DialogWindow final : public QDialog, public DialogView {
public:
    DialogWindow(const DialogTemplate& dialog_template, DialogRecord& record);

    DialogRecord& record() const { return *record_; }
    const DialogTemplate& dialog_template() const { return *template_; }

    // The widget of each template control, in template order.
    const std::vector<QWidget*>& control_widgets() const { return controls_; }
    // The first widget of control `id`, or null.
    QWidget* control_widget(int id) const;
    // The template control of a widget of this window, or null.
    const TemplateControl* template_control_of(const QWidget* widget) const;

    // Esc and close requests reach the record as commands for id 2, which no
    // control has; the window itself never closes on them.
    void reject() override;

    void show_texts(const DialogRecord& record, const std::vector<int>& ids) override;
    std::optional<std::string> current_text(int id) const override;
    void take_down() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* create_control(const TemplateControl& control);

    const DialogTemplate* template_;
    DialogRecord* record_;
    DialogBaseUnits base_units_;
    std::vector<QWidget*> controls_;
    bool showing_texts_ = false;  // the record's own texts going onto the screen
};

}  // namespace tolvane
