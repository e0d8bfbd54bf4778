/*
 * Converts text between Windows-1252 and UTF-8, one character at a time by way of its Unicode
 * number. Both directions share one table for the bytes 80 to 9F hex, indexed by byte one way and
 * searched by character the other. Input without a counterpart yields '?' and the conversion goes
 * on, so neither direction reports an error.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>
#include <cstddef>

namespace tolvane {

namespace {

// Windows-1252 bytes 80 to 9F hex; 0 marks the five bytes it leaves undefined.
// Every other byte is the Unicode character of the same number.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t character_of_byte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return high_controls[byte - 0x80];
    return byte;
}

// Three bytes are enough here, since the largest character in the table is 2122 hex. For example
// 20AC hex becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char byte_of_character(char32_t c) {
    // Characters 80 to 9F hex are left to the search, which does not find them, so they end as
    // '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] != 0 && high_controls[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decodes one well-formed UTF-8 sequence at the start of `in` (no overlong
// forms, no surrogates, nothing above 10FFFF). Returns its length, 0 if the
// bytes there are not one.
std::size_t decode_utf8(std::string_view in, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    // Reads the first byte unchecked, so `in` must not be empty; the caller's loop condition
    // ensures that.
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (in.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte alone does not: E0 80 AF decodes to 2F
    // hex, below 800 hex.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const char32_t c = character_of_byte(static_cast<unsigned char>(b));
        // Byte 0 is itself character 0, so only a zero that comes from another byte marks an
        // undefined one.
        if (c == 0 && b != 0) {
            out += '?';
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        const std::size_t length = decode_utf8(utf8, c);
        if (length == 0) {
            out += '?';
            // Skips one byte only, so a good character after a broken sequence survives: E2 41
            // becomes "?A".
            utf8.remove_prefix(1);
        } else {
            out += byte_of_character(c);
            utf8.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace tolvane
