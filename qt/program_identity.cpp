#include "qt/program_identity.h"

#include <QApplication>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QCoreApplication>
#include <QGuiApplication>

#include "qt/resources/tolvane3_icon.xpm"

namespace tolvane {
namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QIcon program_icon() {
    // Built into the program as pixel data: reading an image file would make
    // Qt load its image plugins at every start.
    return QIcon(QPixmap(tolvane3_icon));
}

QIcon window_icon() {
    QIcon icon = program_icon();
    // Where the program is installed, the icon theme has the installed icon
    // at the sizes that docks, task bars and switchers ask for; its own
    // 32 by 32 image stays the one of "TOLVANE3".
    const QIcon installed = QIcon::fromTheme(latin1(desktop_entry_id));
    for (const QSize& size : installed.availableSizes()) {
        if (!icon.availableSizes().contains(size)) icon.addPixmap(installed.pixmap(size));
    }
    return icon;
}

void apply_program_identity() {
    QCoreApplication::setApplicationName(latin1(program_version.internal_name));
    QCoreApplication::setApplicationVersion(latin1(program_version.file_version));
    QCoreApplication::setOrganizationName(latin1(program_version.product_name));
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(latin1(desktop_entry_id));
    QApplication::setWindowIcon(window_icon());
}

}  // namespace tolvane
