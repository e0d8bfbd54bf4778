#include "summary/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

namespace {

// The shorter of the plain and the exponent text of the value's fewest
// digits, built from its shortest exponent form.
void append_fewest_digits(std::string& out, float value) {
    char scientific[32];
    const auto end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const std::string_view shortest(scientific, static_cast<std::size_t>(end - scientific));
    const std::size_t e = shortest.find('e');
    if (e == std::string_view::npos) {  // inf, nan
        out += shortest;
        return;
    }
    // The same digits without the exponent: zeros after them or in front.
    const bool negative = shortest[0] == '-';
    std::string digits;
    for (const char c : shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(shortest.data() + e + 1 + (shortest[e + 1] == '+' ? 1 : 0),
                    shortest.data() + shortest.size(), exponent);
    const int whole_digits = exponent + 1;
    std::string plain = negative ? "-" : "";
    if (whole_digits <= 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-whole_digits), '0');
        plain += digits;
    } else if (static_cast<std::size_t>(whole_digits) >= digits.size()) {
        plain += digits;
        plain.append(static_cast<std::size_t>(whole_digits) - digits.size(), '0');
    } else {
        plain += std::string_view(digits).substr(0, static_cast<std::size_t>(whole_digits));
        plain += '.';
        plain += std::string_view(digits).substr(static_cast<std::size_t>(whole_digits));
    }
    if (plain.size() <= shortest.size()) {
        out += plain;
    } else {
        out += shortest;
    }
}

}  // namespace

void append_shortest(std::string& out, float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // The plain form writes an integer's exact digits: from eight of them on,
    // fewer may read back to the same value ("497655870", not 497655872).
    constexpr std::size_t exact_digits_at_most = 7;
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.find_first_of(".e") == std::string_view::npos && text.size() - sign > exact_digits_at_most) {
        append_fewest_digits(out, value);
        return;
    }
    out += text;
}

void append_coordinate(std::string& out, double value) {
    append_chars(out, std::round(value * 100.0) / 100.0);
}

void append_shortest(std::string& out, double value) { append_chars(out, value); }
void append_count(std::string& out, unsigned long long value) { append_chars(out, value); }

}  // namespace tolvane
