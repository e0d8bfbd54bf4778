#include "input/number_token.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/powers.h"
#include "input/number_characters.h"

// The scanner in six steps, each over the characters the one before left:
//   Step 1: the sign.
//   Step 2: the mantissa's digits before any point, up to eight at a time.
//   Step 3: the rest of the mantissa, one character at a time.
//   Step 4: the exponent.
//   Step 5: the character checks, on the form found or, when the form breaks
//           off before the terminator, from the token's start.
//   Step 6: the description, built once from the parts.

namespace tolvane {

namespace {

constexpr std::size_t field_end = FieldText::size;
constexpr int significand_digits_max = 19;  // 10^19 - 1 < 2^64

constexpr std::uint64_t bytes_of(std::uint8_t b) { return b * 0x0101010101010101ull; }

static_assert(std::endian::native == std::endian::little,
              "the digit runs read the first character as the low byte");

// How many of eight characters, from the first (the lowest byte), are digits:
// a byte is one when neither c - '0' borrows nor c + 0x46 reaches 0x80
// (c <= '9'); a borrow or carry disturbs only the bytes after the first
// non-digit.
int leading_digit_count(std::uint64_t word) {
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

// Step 1: the sign.

struct Sign {
    std::size_t next;  // the first character after it
    bool negative;
};

Sign scan_sign(const FieldText& field, std::size_t i) {
    if (i < field_end && is_sign_character(field[i])) return {i + 1, field[i] == '-'};
    return {i, false};
}

// Steps 2 and 3 gather the mantissa's value: up to 19 significant digits are
// exact in 64 bits (past them the value wraps and is not used), and leading
// zeros add nothing to it.
struct MantissaDigits {
    std::size_t next = 0;  // the first character after the digits read
    std::uint64_t value = 0;
    int significant_digits = 0;
};

// Step 2: the digits before any point, eight characters at a time while eight
// remain in the field. Stops at the first non-digit, or when fewer than eight
// characters are left (step 3 takes the rest one at a time).
MantissaDigits scan_digit_runs(const FieldText& field, std::size_t i) {
    const char* const chars = field.chars.data();
    MantissaDigits m;
    for (std::uint64_t word; i + 8 <= field_end;) {
        std::memcpy(&word, chars + i, sizeof word);
        const int length = leading_digit_count(word);
        if (length == 0) break;
        // The run's digit values moved to the top: the bytes below read as
        // leading zeros, the characters after the run are shifted out.
        const std::uint64_t digits = (word - bytes_of('0')) << (64 - 8 * length);
        if (m.significant_digits > 0) {  // not value != 0: past 19 digits the value wraps
            m.significant_digits += length;
        } else if (digits != 0) {
            // Digit values are at most 9: adding 0x7F sets a byte's top bit
            // exactly when it is not zero, with no carry into the next byte.
            const std::uint64_t nonzero = (digits + bytes_of(0x7F)) & bytes_of(0x80);
            m.significant_digits = 8 - std::countr_zero(nonzero) / 8;
        }
        if (length <= 2) {  // too short to be worth the multiplications
            const std::uint64_t values = word - bytes_of('0');
            m.value = m.value * 10 + (values & 0xFF);
            if (length == 2) m.value = m.value * 10 + ((values >> 8) & 0xFF);
        } else {
            m.value = m.value * pow10_u64[length] + eight_digit_number(digits);
        }
        i += static_cast<std::size_t>(length);
        if (length < 8) break;
    }
    m.next = i;
    return m;
}

// Step 3: the rest of the mantissa, one character at a time: digits, and at
// most one point (field_end in `point` when there is none).
struct MantissaRest {
    MantissaDigits digits;
    std::size_t point = field_end;
};

MantissaRest scan_mantissa_rest(const FieldText& field, MantissaDigits m) {
    const char* const chars = field.chars.data();
    bool nonzero_seen = m.significant_digits > 0;
    std::size_t point = field_end;
    std::size_t i = m.next;
    for (; i < field_end; ++i) {
        const auto digit = static_cast<unsigned char>(chars[i] - '0');
        if (digit < 10) {
            m.value = m.value * 10 + digit;
            nonzero_seen |= digit != 0;
            m.significant_digits += nonzero_seen ? 1 : 0;
        } else if (chars[i] == '.' && point == field_end) {
            point = i;
        } else {
            break;
        }
    }
    m.next = i;
    return {m, point};
}

// Step 4: the exponent: a letter with an optional sign, or a sign alone,
// then its digits. Its value is kept while it has at most
// NumberToken::exponent_value_digits significant digits.
struct Exponent {
    std::size_t next = 0;  // just past the exponent's last digit: the form's end
    ExponentForm form = ExponentForm::none;
    bool is_signed = false;
    bool negative = false;
    int digits = 0;
    int significant_digits = 0;
    int value = 0;
};

Exponent scan_exponent(const FieldText& field, std::size_t i) {
    Exponent e;
    if (i < field_end) {
        const std::uint8_t kind = number_character_class(field[i]);
        if (kind == exponent_letter_character) {
            e.form = ExponentForm::letter;
            ++i;
            if (i < field_end && is_sign_character(field[i])) {
                e.is_signed = true;
                e.negative = field[i] == '-';
                ++i;
            }
        } else if (kind == sign_character) {
            e.form = ExponentForm::sign;
            e.is_signed = true;
            e.negative = field[i] == '-';
            ++i;
        }
        for (; i < field_end && is_digit_character(field[i]); ++i) {
            ++e.digits;
            if (e.significant_digits == 0 && field[i] == '0') continue;
            if (++e.significant_digits <= NumberToken::exponent_value_digits) {
                e.value = e.value * 10 + (field[i] - '0');
            }
        }
    }
    e.next = i;
    return e;
}

// Step 5: the character checks. Where the token ends, and whether its
// characters pass.
struct CharacterCheck {
    std::size_t end;
    bool well_formed;
};

// From the token's start (such tokens are rare: most are mistakes).
// digit_needed: no digit since the start or since the last sign;
// sign_pending: a sign came and no digit after it yet.
CharacterCheck check_characters(const FieldText& field, std::size_t start) {
    bool digit_needed = true;
    bool sign_pending = false;
    bool seen_point = false;
    bool seen_exponent_letter = false;
    std::size_t i = start;
    for (; i < field_end; ++i) {
        switch (number_character_class(field[i])) {
            case digit_character:
                digit_needed = false;
                sign_pending = false;
                break;
            case sign_character:
                if (sign_pending) return {i, false};
                digit_needed = true;
                sign_pending = true;
                break;
            case point_character:
                if (seen_point) return {i, false};
                seen_point = true;
                break;
            case exponent_letter_character:
                if (seen_exponent_letter || digit_needed) return {i, false};
                seen_exponent_letter = true;
                break;
            case terminator_character: return {i, !digit_needed};
            default: return {i, false};
        }
    }
    return {i, !digit_needed};
}

}  // namespace

NumberToken scan_number_token(const FieldText& field, std::size_t start) {
    // Step 1.
    const Sign sign = scan_sign(field, start);
    const std::size_t mantissa_begin = sign.next;

    // Steps 2 and 3.
    const MantissaRest mantissa = scan_mantissa_rest(field, scan_digit_runs(field, mantissa_begin));
    const std::size_t mantissa_end = mantissa.digits.next;
    const bool has_point = mantissa.point != field_end;
    const int integer_digits = static_cast<int>((has_point ? mantissa.point : mantissa_end) - mantissa_begin);
    const int fraction_digits = has_point ? static_cast<int>(mantissa_end - mantissa.point - 1) : 0;

    // Step 4.
    const Exponent exponent = scan_exponent(field, mantissa_end);

    // Step 5. With a digit in the mantissa and the form running up to the
    // terminator, the only failure of the character checks left within the
    // form is a sign with no digit after it.
    CharacterCheck check;
    bool number_form = false;
    if (integer_digits + fraction_digits > 0 &&
        (exponent.next == field_end || is_number_terminator(field[exponent.next]))) {
        check = {exponent.next, !(exponent.is_signed && exponent.digits == 0)};
        number_form = check.well_formed;
    } else {
        check = check_characters(field, start);
    }

    // Step 6.
    const int significant_digits = mantissa.digits.significant_digits;
    return NumberToken{
        .end = check.end,
        .form_end = exponent.next,
        .well_formed = check.well_formed,
        .number_form = number_form,
        .ends_in_asterisk = check.well_formed && check.end < field_end && field[check.end] == '*',
        .negative = sign.negative,
        .mantissa_begin = mantissa_begin,
        .mantissa_end = mantissa_end,
        .has_point = has_point,
        .integer_digits = integer_digits,
        .fraction_digits = fraction_digits,
        .significant_digits = significant_digits,
        .significand = significant_digits <= significand_digits_max ? mantissa.digits.value : 0,
        .exponent_form = exponent.form,
        .exponent_signed = exponent.is_signed,
        .exponent_negative = exponent.negative,
        .exponent_digits = exponent.digits,
        .exponent_significant_digits = exponent.significant_digits,
        .exponent_value = exponent.value,
    };
}

}  // namespace tolvane
