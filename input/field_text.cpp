#include "input/field_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvane {

FieldText field_text_from(std::string_view text) {
    FieldText field;
    const std::size_t n = std::min(text.size(), FieldText::size);
    std::copy_n(text.data(), n, field.chars.data());
    return field;
}

bool is_blank(const FieldText& field) { return trim_trailing_blanks(field).empty(); }

std::string_view trim_trailing_blanks(const FieldText& field) {
    const char* data = field.chars.data();
    std::size_t end = FieldText::size;
#if defined(__SSE2__)
    // Most of a field is padding: skip it sixteen blanks at a time, and find
    // the last other character among the sixteen where the padding ends.
    const __m128i sixteen_blanks = _mm_set1_epi8(' ');
    while (end >= 16) {
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end - 16));
        const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, sixteen_blanks)));
        const unsigned others = ~blanks & 0xFFFFu;  // bit i: byte i of the piece is no blank
        if (others != 0) return {data, end - 16 + static_cast<std::size_t>(std::bit_width(others))};
        end -= 16;
    }
#endif
    // Eight blanks at a time, then one by one.
    constexpr std::uint64_t eight_blanks = 0x2020202020202020;
    while (end >= sizeof eight_blanks) {
        std::uint64_t word;
        std::memcpy(&word, data + end - sizeof word, sizeof word);
        if (word != eight_blanks) break;
        end -= sizeof word;
    }
    while (end > 0 && data[end - 1] == ' ') --end;
    return {data, end};
}

std::string_view left_adjusted(const FieldText& field) {
    std::string_view v = trim_trailing_blanks(field);
    const std::size_t first = v.find_first_not_of(' ');
    return first == std::string_view::npos ? v.substr(0, 0) : v.substr(first);
}

}  // namespace tolvane
