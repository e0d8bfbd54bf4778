#include "platform/qt/message_box.h"

#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include "platform/qt/qt_text.h"
#include "platform/qt/wait_for_box.h"
#include "platform/qt/wrap_at_separators.h"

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
    QMessageBox box(QMessageBox::Critical, utf8(caption), QString(), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // The message usually ends in a file name, which may be as long as the
    // file system allows: broken at its separators into lines of at most two
    // fifths of the screen, it stays inside the screen however long it is.
    const QRect screen = box.screen()->availableGeometry();
    const int line_width = std::min(screen.width() * 2 / 5, 60 * box.fontMetrics().averageCharWidth());
    box.setText(wrap_at_separators(utf8(message), box.fontMetrics(), line_width));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

}  // namespace tolvane
