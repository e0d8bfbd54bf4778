/*
 * Converts dialog template measures to pixels. A font is chosen first, its average character size
 * gives the base units, and coordinates are then scaled by those, so the units must come from the
 * font the dialog really uses.
 */
#include "qt/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>
#include <QString>
#include <string>

namespace tolvane {
namespace {

// a * b / c, rounded half away from zero, without intermediate overflow.
int scale_rounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates toward zero, so a negative product is negated, rounded and negated back:
    // -6 units at cx 7 give -42 / 4 = -10.5, hence -11.
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

}  // namespace

QFont dialog_font(std::string_view template_font_name, int point_size) {
    QFont font;
    if (template_font_name == "MS Sans Serif") {
        font.setFamilies({QStringLiteral("DejaVu Sans")});
    } else {
        font.setFamilies({QString::fromLatin1(template_font_name.data(),
                                              static_cast<qsizetype>(template_font_name.size()))});
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(point_size);
    return font;
}

DialogBaseUnits base_units_of(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // With 52 letters, dividing by 26 gives twice the average, and (n + 1) / 2 rounds it: 390
    // pixels give 15, then 8.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

int horizontal_pixels(int units, DialogBaseUnits base) { return scale_rounded(units, base.cx, 4); }

int vertical_pixels(int units, DialogBaseUnits base) { return scale_rounded(units, base.cy, 8); }

QRect pixel_rect(int x, int y, int width, int height, DialogBaseUnits base) {
    return QRect(horizontal_pixels(x, base), vertical_pixels(y, base), horizontal_pixels(width, base),
                 vertical_pixels(height, base));
}

}  // namespace tolvane
