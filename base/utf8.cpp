/*
 * Tells well-formed UTF-8 from other bytes and repairs text that is not. The check alternates two
 * steps, a run of ASCII taken eight bytes at a time and then one longer sequence, until the end or
 * the first fault. The repair runs that check first and leaves a well-formed string untouched;
 * otherwise it builds a new string sequence by sequence.
 */
#include "base/utf8.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolvane {

std::size_t ascii_prefix_length(std::string_view text) {
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & high_bits) == 0) continue;
        // The lowest byte in memory with its high bit set.
        if constexpr (std::endian::native == std::endian::little) {
            // For bytes 61 62 63 C3 followed by ASCII, the lowest bit left is 31, and 31 / 8 gives
            // byte 3.
            return i + static_cast<std::size_t>(std::countr_zero(word & high_bits)) / 8;
        }
        break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// `text` must not be empty, as its first byte is read before any size check; both loops below see
// to that.
std::size_t utf8_sequence_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits two bytes, and ED A0 80 the surrogate U+D800.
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
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool is_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        i += ascii_prefix_length(text.substr(i));
        if (i == text.size()) break;
        const std::size_t length = utf8_sequence_length(text.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void replace_ill_formed_utf8(std::string& text) {
    if (is_utf8(text)) return;
    std::string repaired;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t length = utf8_sequence_length(rest);
        if (length == 0) {
            repaired += utf8_replacement_character;
            // One byte goes at a time, so E2 82 41 becomes two replacement characters and then
            // "A".
            rest.remove_prefix(1);
        } else {
            repaired += rest.substr(0, length);
            rest.remove_prefix(length);
        }
    }
    text = std::move(repaired);
}

}  // namespace tolvane
