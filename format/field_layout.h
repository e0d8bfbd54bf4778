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

// A field of up to 16 columns put together in registers: the last columns of
// a frame of 16, `head` holding columns 0 to 7 and `tail` 8 to 15, the first
// column in the lowest byte. Written out as two stores that overlap, and
// never through a buffer in memory: a copy out of one would read back bytes
// of several stores just made, and wait for them to reach the cache.
struct FieldFrame {
    static constexpr int columns = 16;
    static constexpr int least_width = 4;
    std::uint64_t head = 0x2020202020202020;  // blanks
    std::uint64_t tail = 0x2020202020202020;

    // Columns 16 - width to 15 (width from 4 to 16) at `out`.
    void store_end(char* out, int width) const {
        if (width < 8) {
            // The last `width` columns, from the lowest byte on.
            const std::uint64_t last = tail >> (8 * (8 - width));
            const auto first_four = static_cast<std::uint32_t>(last);
            const auto last_four = static_cast<std::uint32_t>(last >> (8 * (width - 4)));
            std::memcpy(out, &first_four, sizeof first_four);
            std::memcpy(out + width - 4, &last_four, sizeof last_four);
            return;
        }
        // Columns 16 - width to 23 - width, then 8 to 15.
        std::uint64_t first_eight = tail;
        if (width == columns) first_eight = head;
        if (width > 8 && width < columns)
            first_eight = head >> (8 * (16 - width)) | tail << (8 * (width - 8));
        std::memcpy(out, &first_eight, sizeof first_eight);
        std::memcpy(out + width - 8, &tail, sizeof tail);
    }

    // A minus sign in a blank column.
    void put_minus(int column) {
        constexpr std::uint64_t blank_to_minus = '-' - ' ';
        (column < 8 ? head : tail) += blank_to_minus << (8 * (column % 8));
    }
};

// The low `count` bytes (0 to 7) set.
inline std::uint64_t low_bytes(int count) { return (std::uint64_t{1} << (8 * count)) - 1; }

// Eight digit characters, the first in the lowest byte, with the first
// `blanked` (at most 7) made blanks.
inline std::uint64_t with_leading_blanks(std::uint64_t chars, int blanked) {
    const std::uint64_t blank_bytes = low_bytes(blanked);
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
