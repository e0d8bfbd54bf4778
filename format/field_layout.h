#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolvane {

// Copies `size` characters, from sizeof(Word) up to twice as many, as two
// fixed-size moves that overlap in the middle.
template <class Word>
inline void copy_as_two_words(char* out, const char* in, std::size_t size) {
    Word head, tail;
    std::memcpy(&head, in, sizeof head);
    std::memcpy(&tail, in + size - sizeof tail, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + size - sizeof tail, &tail, sizeof tail);
}

// Copies n characters. Fields are short, so from 2 up to 16 go as two
// overlapping fixed-size moves instead of a library call.
inline void copy_short(char* out, const char* in, int n) {
    const auto size = static_cast<std::size_t>(n);
    if (n >= 8 && n <= 16) {
        copy_as_two_words<std::uint64_t>(out, in, size);
    } else if (n >= 4 && n < 8) {
        copy_as_two_words<std::uint32_t>(out, in, size);
    } else if (n >= 2 && n < 4) {
        copy_as_two_words<std::uint16_t>(out, in, size);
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

// A field of up to 16 columns put together in registers and copied out
// whole: a number's digits stored eight at a time where they stand, the
// columns in front of them blanks. The field ends at column `limit` of
// `text`; a store may spill up to 7 characters past it, as scratch.
struct ShortField {
    static constexpr int limit = 16;
    char text[limit + 8];

    ShortField() { std::memset(text, ' ', limit); }
    void store(int column, std::uint64_t chars) { std::memcpy(text + column, &chars, sizeof chars); }
    void copy_out(char* out, int width) const { copy_short(out, text + limit - width, width); }
};

// Eight digit characters, the first in the lowest byte, with the first
// `blanked` (at most 7) made blanks.
inline std::uint64_t with_leading_blanks(std::uint64_t chars, int blanked) {
    const std::uint64_t blank_bytes = (std::uint64_t{1} << (8 * blanked)) - 1;
    return (chars & ~blank_bytes) | (0x2020202020202020 & blank_bytes);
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
