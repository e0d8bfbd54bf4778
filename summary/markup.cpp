#include "summary/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/shortest_float.h"
#include "base/utf8.h"

namespace tolvane {

namespace {

constexpr std::string_view replacement_character = utf8_replacement_character;

// The length of the UTF-8 sequence at the start of `text` when it is a
// character XML allows, or 0.
std::size_t xml_character_length(std::string_view text) {
    const std::size_t length = utf8_sequence_length(text);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // U+FFFE and U+FFFF are not characters of XML.
    if (length == 3 && byte(0) == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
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
                } else if ((length = xml_character_length(text)) == 0) {
                    length = 1;
                    out += replacement_character;
                } else {
                    out += text.substr(0, length);
                }
        }
        text.remove_prefix(length);
    }
}

void append_shortest(std::string& out, float value) {
    char text[shortest_float_buffer_size];
    // A length, not an end: the pointer pair would go through the general
    // replace, at every number of a results table.
    out.append(text, static_cast<std::size_t>(write_shortest(text, value) - text));
}

void append_coordinate(std::string& out, double value) {
    append_chars(out, std::round(value * 100.0) / 100.0);
}

void append_shortest(std::string& out, double value) { append_chars(out, value); }
void append_count(std::string& out, unsigned long long value) { append_chars(out, value); }

}  // namespace tolvane
