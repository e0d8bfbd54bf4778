#pragma once

// Finding the next of a few bytes in text eight bytes at a time, for the
// table reader's runs of ordinary text, or all of them in sixteen bytes at
// once, for its records of short plain cells.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tolvane {

// Four bytes to stop at (a byte may be given more than once), each repeated
// across a word.
struct StopBytes {
    std::array<std::uint64_t, 4> words{};
    std::array<char, 4> bytes{};
};

constexpr StopBytes stop_bytes(std::array<char, 4> bytes) {
    StopBytes stops;
    stops.bytes = bytes;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        stops.words[k] = 0x0101010101010101u * static_cast<unsigned char>(bytes[k]);
    }
    return stops;
}

inline bool is_stop_byte(char c, const StopBytes& stops) {
    return c == stops.bytes[0] || c == stops.bytes[1] || c == stops.bytes[2] || c == stops.bytes[3];
}

// The first position at or after `from` that holds one of `stops`, or the
// size of `text`.
inline std::size_t find_stop_byte(std::string_view text, std::size_t from, const StopBytes& stops) {
    constexpr std::uint64_t low_bits = 0x0101010101010101u;
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    // The high bit of each zero byte of `word`; a byte above a zero byte may
    // be marked too, never one below the lowest zero byte.
    const auto zero_bytes = [](std::uint64_t word) { return (word - low_bits) & ~word & high_bits; };
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            const std::uint64_t found = zero_bytes(word ^ stops.words[0]) |
                                        zero_bytes(word ^ stops.words[1]) |
                                        zero_bytes(word ^ stops.words[2]) | zero_bytes(word ^ stops.words[3]);
            if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
    for (; i < text.size(); ++i) {
        if (is_stop_byte(text[i], stops)) return i;
    }
    return i;
}

// Which of the 16 bytes from `at` on are one of `stops`: bit i for at[i].
inline std::uint32_t stop_byte_mask16(const char* at, const StopBytes& stops) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i found = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops.bytes[0]));
    for (std::size_t k = 1; k < stops.bytes.size(); ++k) {
        found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops.bytes[k])));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(found));
#else
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < 16; ++i) mask |= static_cast<std::uint32_t>(is_stop_byte(at[i], stops)) << i;
    return mask;
#endif
}

}  // namespace tolvane
