// The reference for the dialog program's start-up: a plain Qt Widgets dialog
// with the same 17 controls as tolvane3's main dialog (push buttons, line
// edits and labels), the same texts, the same font and the same pixel
// geometry, built directly with no template, record or dialog layer.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFont>
#include <QString>
#include <QWidget>

#include "bench/first_show_probe.h"

namespace {

enum class Kind { button, edit, label };

struct Control {
    Kind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

constexpr Control controls[] = {
    {Kind::button, "output file", 5, 5, 50, 14},
    {Kind::edit, "", 65, 5, 160, 12},
    {Kind::edit, "", 27, 30, 90, 12},
    {Kind::edit, "", 27, 48, 50, 12},
    {Kind::edit, "", 27, 66, 50, 12},
    {Kind::edit, "", 27, 84, 50, 12},
    {Kind::edit, "", 27, 102, 50, 12},
    {Kind::button, "run", 20, 120, 95, 24},
    {Kind::button, "input guidance", 185, 150, 52, 14},
    {Kind::button, "exit", 185, 170, 50, 14},
    {Kind::label, "application rate (lb/acre)", 92, 52, 78, 8},
    {Kind::label, "number of applications", 92, 68, 75, 10},
    {Kind::label, "Koc (mL/g)", 92, 86, 50, 10},
    {Kind::label, "soil metabolism halflife (days)", 92, 104, 105, 10},
    {Kind::label, "chemical name", 127, 32, 70, 10},
    {Kind::label, "Groundwater Concentration (ppb)", 25, 150, 120, 10},
    {Kind::edit, "", 45, 165, 65, 15},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tolvane::bench::install_first_show_probe();

    QDialog dialog;
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    dialog.setFont(font);
    dialog.setWindowTitle(QStringLiteral("Tolvane 2.3"));
    // Dialog units: a quarter of the average letter width, an eighth of the line height.
    const QFontMetrics metrics(font);
    const int cx =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             26 +
         1) /
        2;
    const int cy = metrics.height();
    const auto h = [cx](int units) { return (units * cx + 2) / 4; };
    const auto v = [cy](int units) { return (units * cy + 4) / 8; };
    dialog.move(h(40), v(40));
    dialog.setFixedSize(h(242), v(191));

    for (const Control& c : controls) {
        const QString text = QString::fromLatin1(c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
            case Kind::button: widget = new QPushButton(text, &dialog); break;
            case Kind::edit: widget = new QLineEdit(text, &dialog); break;
            case Kind::label: widget = new QLabel(text, &dialog); break;
        }
        widget->setGeometry(h(c.x), v(c.y), h(c.width), v(c.height));
    }
    dialog.show();
    return application.exec();
}
