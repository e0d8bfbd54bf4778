/*
 * Non-modal display plus a local event loop stands in for QDialog::exec, which would make the box
 * modal and block other windows.
 */
#include "platform/qt/wait_for_box.h"

#include <QDialog>
#include <QEventLoop>
#include <QObject>

namespace tolvane {

bool show_and_wait(QDialog& box) {
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    loop.exec();
    box.hide();
    return box.result() == QDialog::Accepted;
}

}  // namespace tolvane
