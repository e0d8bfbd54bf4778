#pragma once

#include <array>
#include <cstdint>

namespace tolvane {

// What a character can be inside a number token: one table load classifies a
// character for the scan, where a chain of comparisons would branch on each
// class in turn.
enum NumberCharacterClass : std::uint8_t {
    other_character = 0,
    digit_character = 1,
    sign_character = 2,
    point_character = 4,
    exponent_letter_character = 8,
    // Blank, tab, comma, slash, right parenthesis, asterisk. Carriage return
    // and line feed are no terminators: inside or right after a number they
    // are invalid characters.
    terminator_character = 16,
};

inline constexpr std::array<std::uint8_t, 256> number_character_classes = [] {
    std::array<std::uint8_t, 256> classes{};
    for (char c = '0'; c <= '9'; ++c) classes[static_cast<unsigned char>(c)] = digit_character;
    for (char c : {'+', '-'}) classes[static_cast<unsigned char>(c)] = sign_character;
    classes['.'] = point_character;
    for (char c : {'E', 'e', 'D', 'd', 'Q', 'q'})
        classes[static_cast<unsigned char>(c)] = exponent_letter_character;
    for (char c : {' ', '\t', ',', '/', ')', '*'})
        classes[static_cast<unsigned char>(c)] = terminator_character;
    return classes;
}();

inline std::uint8_t number_character_class(char c) {
    return number_character_classes[static_cast<unsigned char>(c)];
}

inline bool is_digit_character(char c) { return c >= '0' && c <= '9'; }
inline bool is_sign_character(char c) { return c == '+' || c == '-'; }
inline bool is_exponent_letter(char c) { return number_character_class(c) == exponent_letter_character; }
inline bool is_number_terminator(char c) { return number_character_class(c) == terminator_character; }

}  // namespace tolvane
