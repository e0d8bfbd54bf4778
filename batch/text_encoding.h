#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

enum class TextEncoding : std::uint8_t { utf8, utf16le, utf16be, windows1252 };

// "UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1252".
std::string_view encoding_name(TextEncoding encoding);

// The encoding of an --encoding value ("utf-8", "utf-16le", "utf-16be",
// "windows-1252", any letter case), or nothing.
std::optional<TextEncoding> encoding_named(std::string_view name);

// Turns a table's bytes into UTF-8, block by block. A byte-order mark at the
// very start (UTF-8, UTF-16LE or UTF-16BE) chooses the encoding and is
// dropped; otherwise the encoding asked for is used, UTF-8 when none was.
// What the encoding cannot hold (an unpaired surrogate, one of the five
// undefined Windows-1252 bytes, an odd last byte of UTF-16) becomes the byte
// FF, which no UTF-8 text holds, so that the row with it is found invalid;
// UTF-8 input passes unchanged and is checked row by row the same way.
struct TextDecoder {
    TextEncoding encoding = TextEncoding::utf8;
    bool at_start = true;
    std::string held;  // bytes of an unfinished start, character or surrogate pair
    std::uint16_t high_surrogate = 0;
};

TextDecoder text_decoder(std::optional<TextEncoding> asked);

// Appends the UTF-8 of `bytes` to `out`; `at_end` when no more bytes come.
void decode_block(TextDecoder& decoder, std::string_view bytes, bool at_end, std::string& out);

}  // namespace tolvane
