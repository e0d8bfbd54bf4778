#include "summary/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tolvane {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8_sequence_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    // U+FFFE and U+FFFF are not characters of XML.
    if (length == 3 && lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
    return length;
}

bool allowed_control(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

template <typename Number>
void append_chars(std::string& out, Number value) {
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if ((c < 0x20 && !allowed_control(c)) || c == 0x7F) {
                    out += replacement_character;
                } else if ((length = utf8_sequence_length(text)) == 0) {
                    length = 1;
                    out += replacement_character;
                } else {
                    out += text.substr(0, length);
                }
        }
        text.remove_prefix(length);
    }
}

void append_coordinate(std::string& out, double value) {
    append_chars(out, std::round(value * 100.0) / 100.0);
}

void append_shortest(std::string& out, float value) { append_chars(out, value); }
void append_shortest(std::string& out, double value) { append_chars(out, value); }
void append_count(std::string& out, unsigned long long value) { append_chars(out, value); }

}  // namespace tolvane
