#include "qt/dialog_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <iterator>
#include <QEvent>
#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>

#include "app/control_ids.h"
#include "platform/qt/qt_text.h"
#include "qt/first_line_of_insert.h"
#include "qt/program_identity.h"

namespace tolvane {
namespace {

// Each field is known to assistive technology by the text that names it on
// screen: its label, or for the output-file field the button beside it.
QString accessible_name_for(const DialogTemplate& dialog_template, int field_id) {
    const TemplateControl* caption = caption_of(dialog_template, field_id);
    return caption == nullptr ? QString() : qstring_from_cp1252(caption->text);
}

void show_text(QWidget* widget, const QString& text) {
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(text);
        // A long text shows its beginning, as a freshly set edit control does.
        field->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

// A caption bar and nothing else: no system menu, no close, minimize or
// maximize box. A dialog with its own taskbar entry is an ordinary top-level
// window to the desktop; a plain dialog window would be marked transient and
// left out of the taskbar.
Qt::WindowFlags window_flags_for(const DialogTemplate& dialog_template) {
    const Qt::WindowType type =
        (dialog_template.extended_style & EXTENDED_APP_WINDOW) != 0 ? Qt::Window : Qt::Dialog;
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& dialog_template, DialogRecord& record)
    : QDialog(nullptr, window_flags_for(dialog_template)), template_(&dialog_template), record_(&record) {
    setWindowTitle(qstring_from_cp1252(dialog_template.caption));
    setWindowIcon(window_icon());
    setFont(dialog_font(dialog_template.font_name, dialog_template.font_point_size));
    base_units_ = base_units_of(font());
    // The template's position is the window's, from the screen's top-left
    // corner; its size is that of the inside of the window.
    move(horizontal_pixels(dialog_template.x, base_units_), vertical_pixels(dialog_template.y, base_units_));
    setFixedSize(horizontal_pixels(dialog_template.width, base_units_),
                 vertical_pixels(dialog_template.height, base_units_));

    for (const TemplateControl& control : dialog_template.controls) {
        QWidget* widget = create_control(control);
        widget->setGeometry(pixel_rect(control.x, control.y, control.width, control.height, base_units_));
        controls_.push_back(widget);
    }
    // Qt's own focus chain follows the template too, for anything that walks it.
    QWidget* previous = nullptr;
    for (QWidget* widget : controls_) {
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
}

QWidget* DialogWindow::create_control(const TemplateControl& control) {
    const QString text = qstring_from_cp1252(control.text);
    const bool tab_stop = (control.style & STYLE_TAB_STOP) != 0;
    const int id = control.id;
    switch (control.control_class) {
        case ControlClass::button: {
            auto* button = new QPushButton(text, this);
            // No button is a default button: Enter only clicks the focused one.
            button->setAutoDefault(false);
            button->setDefault(false);
            button->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { dialog_command(*record_, id, CallbackKind::clicked); });
            return button;
        }
        case ControlClass::edit: {
            auto* field = new QLineEdit(this);
            field->setValidator(new FirstLineOfInsert(field, showing_texts_));
            field->setText(text);
            field->setFrame((control.style & STYLE_BORDER) != 0);
            field->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
            field->setAccessibleName(accessible_name_for(*template_, id));
            // However the text changed (typing, paste, undo, a drop, the
            // accessibility interface, another program), the record follows;
            // only the texts the record itself puts on the screen are skipped.
            connect(field, &QLineEdit::textChanged, this, [this, id](const QString& current) {
                if (showing_texts_) {
                    return;
                }
                if (DialogControl* mirrored = find_control(*record_, id)) {
                    mirrored->text = cp1252_from_qstring(current);
                }
            });
            return field;
        }
        case ControlClass::static_text: break;
    }
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* DialogWindow::control_widget(int id) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (template_->controls[i].id == id) {
            return controls_[i];
        }
    }
    return nullptr;
}

const TemplateControl* DialogWindow::template_control_of(const QWidget* widget) const {
    const auto it = std::find(controls_.begin(), controls_.end(), widget);
    return it == controls_.end() ? nullptr
                                 : &template_->controls[static_cast<std::size_t>(it - controls_.begin())];
}

void DialogWindow::reject() { dialog_command(*record_, IDCANCEL_COMMAND, CallbackKind::clicked); }

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    dialog_command(*record_, IDCANCEL_COMMAND, CallbackKind::clicked);
}

void DialogWindow::show_texts(const DialogRecord& record, const std::vector<int>& ids) {
    const QScopedValueRollback showing(showing_texts_, true);
    for (int id : ids) {
        const DialogControl* control = find_control(record, id);
        QWidget* widget = control_widget(id);
        if (control != nullptr && widget != nullptr) {
            show_text(widget, qstring_from_cp1252(control->text));
        }
    }
}

std::optional<std::string> DialogWindow::current_text(int id) const {
    if (const auto* field = qobject_cast<const QLineEdit*>(control_widget(id))) {
        return cp1252_from_qstring(field->text());
    }
    return std::nullopt;
}

void DialogWindow::take_down() { hide(); }

}  // namespace tolvane
