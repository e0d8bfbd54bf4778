#pragma once

#include <QFont>
#include <QRect>
#include <string_view>

namespace tolvane {

// The average character width and height of a dialog's font, in pixels: one
// horizontal dialog unit is a quarter of the first, one vertical unit an
// eighth of the second.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};

// The scalable face that stands in for a template's font. "MS Sans Serif" is
// a bitmap face made for one screen resolution; DejaVu Sans is always there
// and scales with the screen, and the units follow whatever face resolves.
QFont dialog_font(std::string_view template_font_name, int point_size);

DialogBaseUnits base_units_of(const QFont& font);

// Dialog units to pixels, rounded to the nearest pixel.
int horizontal_pixels(int units, DialogBaseUnits base);
int vertical_pixels(int units, DialogBaseUnits base);
QRect pixel_rect(int x, int y, int width, int height, DialogBaseUnits base);

}  // namespace tolvane
