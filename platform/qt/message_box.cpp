#include "platform/qt/message_box.h"

#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <QFontMetrics>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QRect>
#include <QString>

#include "platform/qt/qt_text.h"
#include "platform/qt/wait_for_box.h"

namespace tolvane {

void message_box(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::NoIcon, qstring_from_cp1252(caption), qstring_from_cp1252(text),
                    QMessageBox::Ok);
    // A path in a message must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    show_and_wait(box);
}

void fatal_error_box(std::string_view caption, std::string_view message) {
    const auto utf8 = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    // The text is the message exactly, line end and all: it is what a screen
    // reader reads and what Ctrl+C copies from the box. Only the drawing
    // wraps, inside a label of bounded width, so that a file name as long as
    // the file system allows stays inside the screen.
    QMessageBox box(QMessageBox::Critical, utf8(caption), utf8(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
        const QRect screen = box.screen()->availableGeometry();
        label->setWordWrap(true);
        label->setMaximumWidth(std::min(screen.width() * 2 / 5, 60 * box.fontMetrics().averageCharWidth()));
    }
    // Ctrl+C copies the message as it is: Qt's own copy of a box exists only
    // on Windows, and a copied selection of the label loses the CR.
    const QShortcut copy(QKeySequence::Copy, &box,
                         [&box] { QGuiApplication::clipboard()->setText(box.text()); });
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

}  // namespace tolvane
