#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

// The unit in which every control text is read: exactly 256 characters,
// blank-padded. Only the blank (character 32) counts as a blank anywhere a text
// is trimmed, left-adjusted or tested for emptiness; tabs and NULs are content.
struct FieldText {
    static constexpr std::size_t size = 256;
    std::array<char, size> chars;

    FieldText() { chars.fill(' '); }
    std::string_view view() const { return {chars.data(), chars.size()}; }
    char operator[](std::size_t i) const { return chars[i]; }
    friend bool operator==(const FieldText&, const FieldText&) = default;
};

// Cut to 256 characters and blank-filled to 256.
FieldText field_text_from(std::string_view text);

// True when all 256 characters are blanks.
bool is_blank(const FieldText& field);

// The text without its trailing blanks (leading blanks stay).
std::string_view trim_trailing_blanks(const FieldText& field);

// Leading blanks moved to the end, then trailing blanks dropped: the text
// without blanks on either side.
std::string_view left_adjusted(const FieldText& field);

}  // namespace tolvane
