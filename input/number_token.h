#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <array>

#include "base/powers.h"
#include "input/field_text.h"
#include "input/number_characters.h"

namespace tolvane {

// How a number token gives its exponent: none; an exponent letter, alone or
// followed by digits with an optional sign ("1E", "1E5", "1D-5"); or a sign
// right after the mantissa followed by digits ("1+5").
enum class ExponentForm : std::uint8_t { none, letter, sign };

// What the scanner found in one number token: where it ends, whether its
// characters pass, and its parts as far as they have the form of a number
// (an optional sign, a mantissa of digits with at most one point, an optional
// exponent). Positions are indices into the field.
struct NumberToken {
    std::size_t end = 0;       // the terminator, or FieldText::size
    std::size_t form_end = 0;  // just past the last character that fits the form
    bool well_formed = false;  // false: the characters fail the scan (a syntax error)
    bool number_form = false;  // well formed, and the form runs up to the terminator
    bool ends_in_asterisk = false;  // the token is a repeat count

    bool negative = false;  // the leading sign
    // Mantissa: from mantissa_begin to mantissa_end, digits and at most one point.
    std::size_t mantissa_begin = 0;
    std::size_t mantissa_end = 0;
    bool has_point = false;
    int integer_digits = 0;      // digits before the point
    int fraction_digits = 0;     // digits after it
    int significant_digits = 0;  // digits from the first nonzero one on
    // The significant digits as an integer, while there are at most 19.
    std::uint64_t significand = 0;

    ExponentForm exponent_form = ExponentForm::none;
    bool exponent_signed = false;  // a sign stands before the exponent's digits
    bool exponent_negative = false;
    int exponent_digits = 0;
    int exponent_significant_digits = 0;  // without the leading zeros
    // The exponent's magnitude, while it has at most exponent_value_digits
    // significant digits.
    int exponent_value = 0;
    static constexpr int exponent_value_digits = 6;
};

// The scanner's pieces.
namespace number_scan {

inline constexpr std::size_t field_end = FieldText::size;
inline constexpr int significand_digits_max = 19;  // 10^19 - 1 < 2^64

constexpr std::uint64_t bytes_of(std::uint8_t b) { return b * 0x0101010101010101ull; }

static_assert(std::endian::native == std::endian::little, "the digit runs read the first character as the low byte");

// How many of eight characters, from the first (the lowest byte), are digits:
// a byte is one when neither c - '0' borrows nor c + 0x46 reaches 0x80
// (c <= '9'); a borrow or carry disturbs only the bytes after the first
// non-digit.
inline int leading_digit_count(std::uint64_t word) {
    return std::countr_zero(((word + bytes_of(0x46)) | (word - bytes_of('0'))) & bytes_of(0x80)) / 8;
}

// The number written by eight digit values (0 to 9, the first in the lowest
// byte): joined in pairs, fours and eights by three multiplications.
constexpr std::uint32_t eight_digit_number(std::uint64_t v) {
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

// The character checks alone, for tokens whose form breaks off before their
// terminator.
struct CharacterCheck {
    std::size_t end;
    bool well_formed;
};
CharacterCheck check_characters(const FieldText& field, std::size_t start);

}  // namespace number_scan

// Scans the token starting at `start` up to its terminator (blank, tab, comma,
// slash, right parenthesis, asterisk or the end of the field). The character
// checks are made left to right, so the first offending character decides: a
// character that belongs to no number, a second sign before a digit, a second
// point, a second exponent letter or one before any digit, or no digit after
// the last sign.
//
// Defined here so that the reader and the conversion compile into one piece
// with it: its description then lives in registers, not in memory. The parts
// are gathered in locals and the description built once at the end.
[[gnu::always_inline]] inline NumberToken scan_number_token(const FieldText& field, std::size_t start) {
    using namespace number_scan;
    const char* const chars = field.chars.data();
    std::size_t i = start;
    bool negative = false;
    if (i < field_end && is_sign_character(field[i])) {
        negative = field[i] == '-';
        ++i;
    }

    // Mantissa. The digits before the point are read up to eight at a time,
    // the rest one at a time; the value of up to 19 significant digits is
    // exact in 64 bits, and leading zeros add nothing to it.
    const std::size_t mantissa_begin = i;
    std::uint64_t value = 0;
    int significant_digits = 0;
    for (std::uint64_t word; i + 8 <= field_end;) {
        std::memcpy(&word, chars + i, sizeof word);
        const int length = leading_digit_count(word);
        if (length == 0) break;
        // The run's digit values moved to the top: the bytes below read as
        // leading zeros, the characters after the run are shifted out.
        const std::uint64_t digits = (word - bytes_of('0')) << (64 - 8 * length);
        if (significant_digits > 0) {  // not value != 0: past 19 digits the value wraps
            significant_digits += length;
        } else if (digits != 0) {
            // Digit values are at most 9: adding 0x7F sets a byte's top bit
            // exactly when it is not zero, with no carry into the next byte.
            const std::uint64_t nonzero = (digits + bytes_of(0x7F)) & bytes_of(0x80);
            significant_digits = 8 - std::countr_zero(nonzero) / 8;
        }
        if (length <= 2) {  // too short to be worth the multiplications
            const std::uint64_t values = word - bytes_of('0');
            value = value * 10 + (values & 0xFF);
            if (length == 2) value = value * 10 + ((values >> 8) & 0xFF);
        } else {
            value = value * pow10_u64[length] + eight_digit_number(digits);
        }
        i += static_cast<std::size_t>(length);
        if (length < 8) break;
    }
    bool nonzero_seen = significant_digits > 0;
    std::size_t point = field_end;
    for (; i < field_end; ++i) {
        const auto digit = static_cast<unsigned char>(chars[i] - '0');
        if (digit < 10) {
            value = value * 10 + digit;
            nonzero_seen |= digit != 0;
            significant_digits += nonzero_seen ? 1 : 0;
        } else if (chars[i] == '.' && point == field_end) {
            point = i;
        } else {
            break;
        }
    }
    const std::size_t mantissa_end = i;
    const bool has_point = point != field_end;
    const int integer_digits = static_cast<int>((has_point ? point : i) - mantissa_begin);
    const int fraction_digits = has_point ? static_cast<int>(i - point - 1) : 0;
    const int mantissa_digits = integer_digits + fraction_digits;
    const std::uint64_t significand = significant_digits <= significand_digits_max ? value : 0;

    // Exponent.
    ExponentForm exponent_form = ExponentForm::none;
    bool exponent_signed = false;
    bool exponent_negative = false;
    int exponent_digits = 0;
    int exponent_significant_digits = 0;
    int exponent_value = 0;
    if (i < field_end) {
        const std::uint8_t kind = number_character_class(field[i]);
        if (kind == exponent_letter_character) {
            exponent_form = ExponentForm::letter;
            ++i;
            if (i < field_end && is_sign_character(field[i])) {
                exponent_signed = true;
                exponent_negative = field[i] == '-';
                ++i;
            }
        } else if (kind == sign_character) {
            exponent_form = ExponentForm::sign;
            exponent_signed = true;
            exponent_negative = field[i] == '-';
            ++i;
        }
        for (; i < field_end && is_digit_character(field[i]); ++i) {
            ++exponent_digits;
            if (exponent_significant_digits == 0 && field[i] == '0') continue;
            if (++exponent_significant_digits <= NumberToken::exponent_value_digits) {
                exponent_value = exponent_value * 10 + (field[i] - '0');
            }
        }
    }
    const std::size_t form_end = i;

    CharacterCheck check;
    bool number_form = false;
    if (mantissa_digits > 0 && (i == field_end || is_number_terminator(field[i]))) {
        // With a digit in the mantissa, the only failure of the character
        // checks left within the form is a sign with no digit after it.
        check = {i, !(exponent_signed && exponent_digits == 0)};
        number_form = check.well_formed;
    } else {
        check = check_characters(field, start);
    }
    return NumberToken{
        .end = check.end,
        .form_end = form_end,
        .well_formed = check.well_formed,
        .number_form = number_form,
        .ends_in_asterisk = check.well_formed && check.end < field_end && field[check.end] == '*',
        .negative = negative,
        .mantissa_begin = mantissa_begin,
        .mantissa_end = mantissa_end,
        .has_point = has_point,
        .integer_digits = integer_digits,
        .fraction_digits = fraction_digits,
        .significant_digits = significant_digits,
        .significand = significand,
        .exponent_form = exponent_form,
        .exponent_signed = exponent_signed,
        .exponent_negative = exponent_negative,
        .exponent_digits = exponent_digits,
        .exponent_significant_digits = exponent_significant_digits,
        .exponent_value = exponent_value,
    };
}

// True for a token before an asterisk that is an optional sign and decimal
// digits whose value fits a signed 32-bit integer. Inline like the scanner,
// so that the description never has to be stored.
inline bool is_repeat_count(const NumberToken& token) {
    if (!token.number_form || token.has_point || token.exponent_form != ExponentForm::none) return false;
    constexpr std::uint64_t limit = std::uint64_t{1} << 31;
    if (token.significant_digits > 10) return false;
    return token.negative ? token.significand <= limit : token.significand < limit;
}

}  // namespace tolvane
