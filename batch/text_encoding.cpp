/*
 * Converts table bytes from UTF-8, UTF-16 or Windows-1252 into UTF-8 block by block, and maps
 * encodings to and from their names. decode_block first settles the encoding from the opening
 * bytes, then hands each block to the branch for that encoding. What a block end cuts off waits in
 * the TextDecoder, so one decoder must see the blocks of one input in order, the last with at_end
 * set. Undecodable input adds a marker byte to the output and decoding goes on.
 */
#include "batch/text_encoding.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"
#include "platform/codepage.h"

namespace tolvane {

namespace {

constexpr char invalid_marker = '\xFF';
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";
constexpr std::string_view utf16be_mark = "\xFE\xFF";

// Picks the shortest form for the code. U+20AC takes the three-byte branch: 20AC >> 12 is 2,
// giving E2, the middle six bits give 82 and the last six AC.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The UTF-8 of each Windows-1252 byte from 80 hex up; empty for the five
// bytes the code page leaves undefined.
const std::array<std::string, 128>& windows1252_upper_half() {
    // Built once, on the first call, and shared by later ones.
    static const std::array<std::string, 128> table = [] {
        std::array<std::string, 128> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const char byte = static_cast<char>(0x80 + i);
            if (byte == '\x81' || byte == '\x8D' || byte == '\x8F' || byte == '\x90' || byte == '\x9D')
                continue;
            t[i] = cp1252_to_utf8(std::string_view(&byte, 1));
        }
        return t;
    }();
    return table;
}

void decode_windows1252(std::string_view bytes, std::string& out) {
    const auto& upper = windows1252_upper_half();
    while (!bytes.empty()) {
        const std::size_t ascii = ascii_prefix_length(bytes);  // the same in UTF-8
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty()) break;
        // The index relies on the ASCII run being gone: the front byte is then 80 hex or more, so
        // the result stays within 0 to 127.
        const std::string& utf8 = upper[static_cast<unsigned char>(bytes.front()) - 0x80];
        out += utf8.empty() ? std::string_view(&invalid_marker, 1) : std::string_view(utf8);
        bytes.remove_prefix(1);
    }
}

// A high surrogate gives no output until the next unit arrives; 0 can mean "none waiting" because
// a high surrogate is at least D800. D83D then DE00 gives 10000 + (3D << 10) + 200 = 1F600 hex.
void take_utf16_unit(TextDecoder& d, std::uint16_t unit, std::string& out) {
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (d.high_surrogate != 0) {
        if (low) {
            append_utf8(out, 0x10000 + ((d.high_surrogate - 0xD800u) << 10) + (unit - 0xDC00u));
            d.high_surrogate = 0;
            return;
        }
        // The waiting surrogate has no partner, but the current unit is still handled below: D800
        // then 0041 gives the marker and "A".
        out += invalid_marker;
        d.high_surrogate = 0;
    }
    if (high) {
        d.high_surrogate = unit;
    } else if (low) {
        out += invalid_marker;
    } else {
        append_utf8(out, unit);
    }
}

void decode_utf16(TextDecoder& d, std::string_view bytes, std::string& out) {
    const bool little = d.encoding == TextEncoding::utf16le;
    std::size_t i = 0;
    auto unit_at = [little](unsigned char first, unsigned char second) {
        return static_cast<std::uint16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    // The odd byte kept from the block before is the first half of a unit. Little-endian blocks 41
    // 00 42 and 00 give "A", then "B" from 42 joined with 00.
    if (!d.held.empty() && !bytes.empty()) {
        take_utf16_unit(
            d, unit_at(static_cast<unsigned char>(d.held[0]), static_cast<unsigned char>(bytes[0])), out);
        d.held.clear();
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) {
        take_utf16_unit(
            d, unit_at(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])), out);
    }
    if (i < bytes.size()) d.held.assign(1, bytes[i]);
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::utf8: return "UTF-8";
        case TextEncoding::utf16le: return "UTF-16LE";
        case TextEncoding::utf16be: return "UTF-16BE";
        case TextEncoding::windows1252: return "Windows-1252";
    }
    return "UTF-8";
}

std::optional<TextEncoding> encoding_named(std::string_view name) {
    std::string lower(name);
    // Only A to Z are folded, by hand, so the locale has no influence.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "utf-8") return TextEncoding::utf8;
    if (lower == "utf-16le") return TextEncoding::utf16le;
    if (lower == "utf-16be") return TextEncoding::utf16be;
    if (lower == "windows-1252") return TextEncoding::windows1252;
    return std::nullopt;
}

TextDecoder text_decoder(std::optional<TextEncoding> asked) {
    TextDecoder decoder;
    decoder.encoding = asked.value_or(TextEncoding::utf8);
    return decoder;
}

void decode_block(TextDecoder& d, std::string_view bytes, bool at_end, std::string& out) {
    // Declared out here because bytes may view it until the switch below is done.
    std::string start;  // the held start and this block, while a mark may still be coming
    if (d.at_start) {
        start = d.held + std::string(bytes);
        // Three bytes are awaited, the length of the longest mark; a shorter input is decoded once
        // at_end is set.
        if (!at_end && start.size() < utf8_mark.size()) {
            d.held = std::move(start);
            return;
        }
        // Must be emptied before decoding, or decode_utf16 would take these bytes for an odd one
        // left over and use them twice.
        d.held.clear();
        d.at_start = false;
        std::string_view rest = start;
        if (rest.starts_with(utf8_mark)) {
            d.encoding = TextEncoding::utf8;
            rest.remove_prefix(utf8_mark.size());
        } else if (rest.starts_with(utf16le_mark)) {
            d.encoding = TextEncoding::utf16le;
            rest.remove_prefix(utf16le_mark.size());
        } else if (rest.starts_with(utf16be_mark)) {
            d.encoding = TextEncoding::utf16be;
            rest.remove_prefix(utf16be_mark.size());
        }
        bytes = rest;
    }
    switch (d.encoding) {
        // A character cut by the block end stays cut here, so out may end in the middle of one.
        case TextEncoding::utf8: out += bytes; break;
        case TextEncoding::windows1252: decode_windows1252(bytes, out); break;
        case TextEncoding::utf16le:
        case TextEncoding::utf16be: decode_utf16(d, bytes, out); break;
    }
    // One marker stands for the whole unfinished end, even when both a high surrogate and an odd
    // byte are waiting.
    if (at_end && (!d.held.empty() || d.high_surrogate != 0)) {
        out += invalid_marker;
        d.held.clear();
        d.high_surrogate = 0;
    }
}

}  // namespace tolvane
