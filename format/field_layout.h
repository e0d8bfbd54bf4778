#pragma once

#include <cmath>

namespace tolvane {

// w asterisks: the field of a value that does not fit.
void fill_asterisks(char* out, int width);

// For a text of `length` characters right-justified in the field: writes the
// leading blanks and returns where the text goes, or writes asterisks and
// returns nullptr when it does not fit.
char* begin_right_justified(int length, int width, char* out);

// Blanks, then the text, ending at the field's last column; asterisks when
// the text is longer than the field.
void place_right_justified(const char* text, int length, int width, char* out);

// NaN and the infinities are shown left-justified behind one blank (" NaN",
// " Infinity", " -Infinity"), or as asterisks when that does not fit.
void place_non_finite(float value, int width, char* out);

// Returns false, writing nothing, for a finite value; otherwise places it.
inline bool render_non_finite(float value, int width, char* out) {
    if (std::isfinite(value)) return false;
    place_non_finite(value, width, out);
    return true;
}

}  // namespace tolvane
