#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>

#include "base/check.h"
#include "base/eight_digits.h"
#include "base/powers.h"
#include "format/decimal_digits.h"
#include "format/exact_scaling.h"
#include "format/field_layout.h"
#include "format/render.h"

namespace tolvane {

namespace {

// Lays out d + 1 significant digits and the decimal exponent into the field.
void place_scientific(const char* digits, int decimals, int exponent, bool minus, bool lead_digit, int width,
                      char* out) {
    const int length = (minus ? 1 : 0) + (lead_digit ? 1 : 0) + 1 + decimals + 4;
    char* p = begin_right_justified(length, width, out);
    if (p == nullptr) return;
    if (minus) *p++ = '-';
    if (lead_digit) *p++ = digits[0];
    *p++ = '.';
    copy_short(p, digits + 1, decimals);
    p += decimals;
    const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45 for a float
    p[0] = 'E';
    p[1] = exponent < 0 ? '-' : '+';
    std::memcpy(p + 2, digit_pairs + 2 * magnitude, 2);
}

// The same for the common field: one to seven decimals (so at most eight
// digits), a field of at most 16 columns, put together in registers. From
// the field's end: the exponent in columns 12 to 15, the decimals in front
// of it, then the point, the first digit and any minus sign; the eight
// digits stored first so that the first digit lands in its column, the
// decimals again one column right of where they fell.
void place_scientific_short(std::uint32_t rounded, int decimals, int exponent, bool minus, int width,
                            char* out) {
    TOLVANE_ASSERT(decimals >= 1 && decimals <= 7 && rounded >= pow10_u64[decimals] &&
                   rounded < pow10_u64[decimals + 1] && width <= ShortField::limit);
    const int length = (minus ? 1 : 0) + 1 + 1 + decimals + 4;
    if (length > width) {
        fill_asterisks(out, width);
        return;
    }
    constexpr int exponent_column = ShortField::limit - 4;
    const std::uint64_t chars =
        with_leading_blanks(eight_digits(rounded / 10000, rounded % 10000) | ascii_zeros, 7 - decimals);
    ShortField field;
    field.store(exponent_column - 9, chars);
    field.store(exponent_column - decimals, chars >> (8 * (8 - decimals)));
    field.text[exponent_column - 1 - decimals] = '.';
    if (minus) field.text[exponent_column - 3 - decimals] = '-';
    const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45 for a float
    char* const exponent_text = field.text + exponent_column;
    exponent_text[0] = 'E';
    exponent_text[1] = exponent < 0 ? '-' : '+';
    std::memcpy(exponent_text + 2, digit_pairs + 2 * magnitude, 2);
    field.copy_out(out, width);
}

}  // namespace

void render_scientific(float value, int width, int digits, char* out) {
    if (width <= 0) return;
    if (render_non_finite(value, width, out)) return;
    // ".", d digits and E+xx alone would not fit (also guards the digit buffer).
    if (digits < 0 || digits + 5 > width || digits > 255) {
        fill_asterisks(out, width);
        return;
    }
    const bool negative = std::signbit(value);
    const BinaryValue magnitude = binary_magnitude(value);

    if (magnitude.significand == 0) {
        char zeros[256];
        std::memset(zeros, '0', static_cast<std::size_t>(digits + 1));
        const bool lead_digit = 1 + digits + 4 < width;
        place_scientific(zeros, digits, 0, false, lead_digit, width, out);
        return;
    }

    // The estimate is the decimal exponent or one below it; a floor with one
    // digit too many shows which.
    int exponent = decimal_exponent_estimate(magnitude);
    ScaledFloor scaled;
    if (digits <= 17 && scale_floor_fast(magnitude, digits - exponent, scaled)) {
        if (scaled.floor >= pow10_u64[digits + 1]) {
            scaled = drop_last_digit(scaled);
            ++exponent;
        }
        std::uint64_t rounded = round_half_even(scaled);
        if (rounded == pow10_u64[digits + 1]) {  // 9.995 -> 10.00: one more power of ten
            rounded = pow10_u64[digits];
            ++exponent;
        }
        if (digits >= 1 && digits <= 7 && width <= ShortField::limit) {
            place_scientific_short(static_cast<std::uint32_t>(rounded), digits, exponent, negative, width,
                                   out);
            return;
        }
        char buffer[24];
        char* end = buffer + sizeof buffer;
        write_digits_backward(rounded, digits + 1, end);
        place_scientific(end - (digits + 1), digits, exponent, negative, true, width, out);
        return;
    }

    char buffer[scaled_digits_capacity];
    int count = scale_round_digits(magnitude, digits - exponent, buffer);
    if (count > digits + 1) {
        // Either the estimate was one low or rounding carried into a new
        // decade; scaling again by one power of ten less settles both exactly.
        ++exponent;
        count = scale_round_digits(magnitude, digits - exponent, buffer);
        if (count > digits + 1) {
            ++exponent;
            buffer[0] = '1';
            std::memset(buffer + 1, '0', static_cast<std::size_t>(digits));
        }
    }
    place_scientific(buffer, digits, exponent, negative, true, width, out);
}

std::string render_scientific(float value, int width, int digits) {
    std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    render_scientific(value, width, digits, field.data());
    return field;
}

}  // namespace tolvane
