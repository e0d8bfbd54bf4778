// The reference for the dialog program's start-up: the least a Qt Widgets
// program does to put a dialog on the screen. With the argument "--label" the
// dialog also shows one line of text, which brings up the font system as any
// dialog with text must.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstring>

#include "ui/first_show_probe.h"

int main(int argc, char** argv) {
    const bool with_label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication application(argc, argv);
    tolvane::install_first_show_probe_if_requested();
    QDialog dialog;
    if (with_label) {
        new QLabel(QStringLiteral("Groundwater Concentration (ppb)"), &dialog);
    }
    dialog.show();
    return application.exec();
}
