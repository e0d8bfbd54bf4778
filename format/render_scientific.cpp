#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>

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
