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

// The same for the common field: one or two decimals, a field of 4 to 16
// columns, put together in registers. The last 8 columns of a frame of 16
// hold the first digit, the point, the decimals and the exponent; the minus
// sign stands in front of the first digit.
constexpr int short_scientific_decimals_max = 2;

void place_scientific_short(std::uint32_t rounded, int decimals, int exponent, bool minus, int width,
                            char* out) {
    TOLVANE_ASSERT(decimals >= 1 && decimals <= short_scientific_decimals_max &&
                   rounded >= pow10_u64[decimals] && rounded < pow10_u64[decimals + 1] &&
                   width >= FieldFrame::least_width && width <= FieldFrame::columns);
    const int length = (minus ? 1 : 0) + 1 + 1 + decimals + 4;
    if (length > width) {
        fill_asterisks(out, width);
        return;
    }
    // The d + 1 digits are the last bytes of the eight.
    const std::uint64_t chars = eight_digits(0, rounded) | ascii_zeros;
    const std::uint64_t first_digit = chars >> (8 * (7 - decimals)) & 0xFF;
    const std::uint64_t decimal_digits = chars >> (8 * (8 - decimals));
    const std::uint64_t significand = first_digit | std::uint64_t{'.'} << 8 | decimal_digits << 16;
    const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45 for a float
    std::uint16_t exponent_digits;
    std::memcpy(&exponent_digits, digit_pairs + 2 * magnitude, 2);
    const std::uint64_t exponent_text = std::uint64_t{'E'} |
                                        static_cast<std::uint64_t>(exponent < 0 ? '-' : '+') << 8 |
                                        std::uint64_t{exponent_digits} << 16;
    FieldFrame frame;
    // The significand ends where the exponent begins, in column 12.
    const int significand_start = 2 - decimals;  // in the tail's bytes
    frame.tail = (frame.tail & low_bytes(significand_start)) | significand << (8 * significand_start) |
                 exponent_text << 32;
    if (minus) frame.put_minus(8 + significand_start - 1);
    frame.store_end(out, width);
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
        if (digits >= 1 && digits <= short_scientific_decimals_max && width >= FieldFrame::least_width &&
            width <= FieldFrame::columns) {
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
