/*
 * Drives the real dialog from tests: run_program_with starts the program and hands its visible
 * window to the test's steps, which use the other helpers to click, type and read back text. Those
 * helpers find controls by template id through the DialogWindow, and a test can compare what a
 * widget shows with what the dialog's record holds.
 */
#include "tests/qt/ui_test_support.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <QChar>
#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string_view>

#include "app/control_ids.h"
#include "app/dialog_program.h"
#include "qt/qt_dialog_platform.h"
#include "app/dialog_record.h"
#include "input/field_text.h"

namespace tolvane::test {

DialogWindow* find_dialog_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<DialogWindow*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

int run_program_with(const std::function<void(DialogWindow&)>& steps, ShowCommand show_command,
                     const TemplateTable& templates) {
    // Queued before the program starts, because run_dialog_program blocks; the zero timer fires
    // once events are being processed.
    QTimer::singleShot(0, [&steps] {
        DialogWindow* dialog = find_dialog_window();
        if (dialog == nullptr) {
            ADD_FAILURE() << "the dialog is not on the screen";
            // Without a dialog nothing could press exit, so the event loop is ended here instead
            // of leaving the test waiting.
            QCoreApplication::exit(-1);
            return;
        }
        steps(*dialog);
        // The steps may have closed the dialog, so the pointer is only compared with a fresh
        // search until that search finds it again.
        if (find_dialog_window() == dialog) {
            dialog_command(dialog->record(), IDC_EXIT, CallbackKind::clicked);
        }
    });
    QtDialogPlatform platform(show_command, templates);
    return run_dialog_program(platform);
}

void click(DialogWindow& dialog, int id) {
    QWidget* widget = dialog.control_widget(id);
    ASSERT_NE(widget, nullptr) << id;
    QTest::mouseClick(widget, Qt::LeftButton);
}

QString shown_text(DialogWindow& dialog, int id) {
    QWidget* widget = dialog.control_widget(id);
    // qobject_cast gives null for a null widget, so an unknown id falls through both casts and
    // returns an empty string, as does any other widget type.
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return field->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text();
    }
    return {};
}

std::string record_text(DialogWindow& dialog, int id) {
    FieldText field;
    if (!dialog_get_text(dialog.record(), id, field)) {
        return "<no control>";
    }
    return std::string(trim_trailing_blanks(field));
}

void type_text(QWidget* widget, const QString& text) {
    // Goes by UTF-16 unit: "é" as one unit is one press and release, while a character outside the
    // basic plane is sent as two halves.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

bool reactivate(DialogWindow& dialog) {
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

int focused_id(DialogWindow& dialog) {
    // Asks the dialog for its own focus widget, which it remembers even while another window is
    // active.
    const TemplateControl* control = dialog.template_control_of(dialog.focusWidget());
    return control == nullptr ? 0 : control->id;
}

}  // namespace tolvane::test
