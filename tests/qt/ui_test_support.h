#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <QList>
#include <QObject>

#include "platform/qt/show_command.h"
#include "app/dialog_template.h"
#include "qt/dialog_window.h"

namespace tolvane::test {

// The main dialog window of the running program, or null.
DialogWindow* find_dialog_window();

// Runs the whole program; `steps` run inside its message loop once the dialog
// is up, and "exit" is pressed after them unless they closed it. Returns the
// program's exit status.
int run_program_with(const std::function<void(DialogWindow&)>& steps,
                     ShowCommand show_command = ShowCommand::normal,
                     const TemplateTable& templates = program_templates());

// Calls `handle` with the next visible top-level widget of type Box that is
// not yet handled, as soon as it appears; schedule it before the click that
// opens the box, since that click waits for the box.
template <class Box>
void when_box_appears(std::function<void(Box&)> handle) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, handle] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = dynamic_cast<Box*>(widget);
            if (box != nullptr && box->isVisible() && !box->property("test_handled").toBool()) {
                box->setProperty("test_handled", true);
                poll->stop();
                poll->deleteLater();
                handle(*box);
                return;
            }
        }
    });
    poll->start();
}

// Clicks a control with the mouse, through the window as a user's click.
void click(DialogWindow& dialog, int id);

// What the control shows on the screen.
QString shown_text(DialogWindow& dialog, int id);

// The record's text of a control without its trailing blanks.
std::string record_text(DialogWindow& dialog, int id);

// The template id of the dialog's focus control (the one that has the
// keyboard focus whenever the dialog is active), or 0.
int focused_id(DialogWindow& dialog);

// Types text that the test keyboard has no keys for, such as accented letters.
void type_text(QWidget* widget, const QString& text);

// Makes the dialog the active window again, as the desktop does when a box closes.
bool reactivate(DialogWindow& dialog);

// Each test works in a fresh current directory of its own.
class InTemporaryDirectory {
public:
    InTemporaryDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(directory_.path()); }
    ~InTemporaryDirectory() { QDir::setCurrent(previous_); }
    QString path() const { return directory_.path(); }

private:
    QTemporaryDir directory_;
    QString previous_;
};

}  // namespace tolvane::test
