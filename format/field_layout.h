#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolvane {

// Copies n characters. Fields are short, so from 2 up to 16 go as two
// overlapping fixed-size copies, which compile to plain moves instead of a library call.
inline void copy_short(char* out, const char* in, int n) {
    const auto size = static_cast<std::size_t>(n);
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + size - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + size - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + size - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + size - 4, &tail, 4);
    } else if (n >= 2 && n < 4) {
        std::uint16_t head, tail;
        std::memcpy(&head, in, 2);
        std::memcpy(&tail, in + size - 2, 2);
        std::memcpy(out, &head, 2);
        std::memcpy(out + size - 2, &tail, 2);
    } else if (n == 1) {
        out[0] = in[0];
    } else if (n > 16) {
        std::memcpy(out, in, size);
    }
}

// n blanks, the same way.
inline void fill_blanks(char* out, int n) {
    static constexpr char blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (n <= 16) {
        copy_short(out, blanks, n);
    } else {
        std::memset(out, ' ', static_cast<std::size_t>(n));
    }
}

// w asterisks: the field of a value that does not fit.
void fill_asterisks(char* out, int width);

// For a text of `length` characters right-justified in the field: writes the
// leading blanks and returns where the text goes, or writes asterisks and
// returns nullptr when it does not fit.
inline char* begin_right_justified(int length, int width, char* out) {
    if (length > width) {
        fill_asterisks(out, width);
        return nullptr;
    }
    // A field of up to 16 characters is blanked whole and the text written
    // over its end: the size of the copy is then the same for every value in
    // one descriptor, where the number of leading blanks varies with the
    // sign and would make the copy's branch unpredictable.
    fill_blanks(out, width <= 16 ? width : width - length);
    return out + (width - length);
}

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
