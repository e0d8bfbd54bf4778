#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <optional>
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

// Lays out the rounded |value| × 10^d, given as `count` digits with at least
// d + 1 of them (leading zeros kept up to that), into the field. The minus
// sign is due only when the digits are not all zero.
void place_fixed(const char* digits, int count, int decimals, bool minus, int width, char* out) {
    const int integer_digits = count - decimals;
    // A zero integer part is shown only when the field has a column left for it.
    bool lead_zero = true;
    if (integer_digits == 1 && digits[0] == '0') lead_zero = (minus ? 1 : 0) + 1 + decimals < width;
    const int skip = lead_zero ? 0 : 1;
    const int length = (minus ? 1 : 0) + count - skip + 1;
    char* p = begin_right_justified(length, width, out);
    if (p == nullptr) return;
    if (minus) *p++ = '-';
    copy_short(p, digits + skip, integer_digits - skip);
    p += integer_digits - skip;
    *p++ = '.';
    copy_short(p, digits + integer_digits, decimals);
}

void place_rounded(std::uint64_t rounded, int decimals, bool negative, int width, char* out) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* first = write_digits_backward(rounded, decimals + 1, end);
    place_fixed(first, static_cast<int>(end - first), decimals, negative && rounded != 0, width, out);
}

// The same layout for the common field: a rounded value of at most eight
// digits, one to seven decimals, a field of 4 to 16 columns, put together in
// registers. In a frame of 16 columns the eight digits stand in columns 7 to
// 14, their first bytes blanks up to the digits shown; the decimals are
// moved one column right, to 16 - d to 15, and the point goes in front of
// them.
constexpr std::uint32_t short_rounded_limit = 100000000;

void place_rounded_short(std::uint32_t rounded, int decimals, bool negative, int width, char* out) {
    TOLVANE_ASSERT(rounded < short_rounded_limit && decimals >= 1 && decimals <= 7 &&
                   width >= FieldFrame::least_width && width <= FieldFrame::columns);
    const std::uint64_t digits = eight_digits(rounded / 10000, rounded % 10000);
    // A zero digit is a zero byte, the first digit the lowest; the last
    // digit always counts, and at least d + 1 digits are shown.
    const int leading_zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
    const int count = std::max(8 - leading_zeros, decimals + 1);
    const bool minus = negative && rounded != 0;
    // The zero integer part (the value below 1) is shown only when the
    // field has a column left for it.
    const bool lead_zero =
        count > decimals + 1 || rounded >= pow10_u64[decimals] || (minus ? 1 : 0) + 1 + decimals < width;
    const int skip = lead_zero ? 0 : 1;
    const int length = (minus ? 1 : 0) + count - skip + 1;
    if (length > width) {
        fill_asterisks(out, width);
        return;
    }
    // At most 7 leading bytes are blanked, as at least two digits count.
    const std::uint64_t chars = with_leading_blanks(digits | ascii_zeros, 8 - count + skip);
    FieldFrame frame;
    frame.head = (frame.head & low_bytes(7)) | chars << 56;  // the first digit in column 7
    // Columns 8 to 15: digits 2 to 8 - d, the point, the last d digits.
    frame.tail = (chars >> 8 & low_bytes(7 - decimals)) | std::uint64_t{'.'} << (8 * (7 - decimals)) |
                 (chars & ~low_bytes(8 - decimals));
    if (minus) frame.put_minus(FieldFrame::columns - 2 - count + skip);
    frame.store_end(out, width);
}

bool all_zero(const char* digits, int count) {
    for (int i = 0; i < count; ++i) {
        if (digits[i] != '0') return false;
    }
    return true;
}

constexpr int max_double_digits = 12;
constexpr double exact_pow10[max_double_digits + 1] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                                       1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr double two_pow52 = 4503599627370496.0;

// |value| × 10^d rounded half to even, for d <= 12 and a result below
// 2^52; nothing for NaN and the infinities. A 24-bit significand times 5^d
// has at most 52 bits, so |value| × 10^d is exact in double; below 2^52,
// adding and removing 2^52 rounds it half to even in the default rounding
// mode.
[[gnu::always_inline]] inline std::optional<std::uint64_t> rounded_scaled(float value, int digits) {
    const double scaled = std::fabs(static_cast<double>(value)) * exact_pow10[digits];
    if (!(scaled < two_pow52)) return std::nullopt;
    return static_cast<std::uint64_t>((scaled + two_pow52) - two_pow52);
}

// Every other field, and values of more than eight digits.
[[gnu::noinline]] void render_fixed_in_general(float value, int width, int digits, char* out) {
    if (width <= 0) return;
    if (render_non_finite(value, width, out)) return;
    // The point and the decimals alone would not fit (also guards the digit buffer).
    if (digits < 0 || digits >= width || digits > 255) {
        fill_asterisks(out, width);
        return;
    }
    const bool negative = std::signbit(value);
    const BinaryValue magnitude = binary_magnitude(value);

    if (digits <= max_double_digits) {
        if (const std::optional<std::uint64_t> rounded = rounded_scaled(value, digits)) {
            place_rounded(*rounded, digits, negative, width, out);
            return;
        }
    }
    if (digits <= 17) {
        ScaledFloor scaled;
        if (scale_floor_fast(magnitude, digits, scaled) && scaled.floor != UINT64_MAX) {
            place_rounded(round_half_even(scaled), digits, negative, width, out);
            return;
        }
        // Here |value| × 10^d >= 2^64: at least 20 digits and a point.
        if (width <= 20) {
            fill_asterisks(out, width);
            return;
        }
    }
    // Room for up to d + 1 <= 256 leading zeros in front of the digits.
    char buffer[256 + scaled_digits_capacity];
    const int count = scale_round_digits(magnitude, digits, buffer + 256);
    // Pad with leading zeros to d + 1 digits so that the integer part is never empty.
    char* first = buffer + 256;
    int total = count;
    while (total < digits + 1) {
        *--first = '0';
        ++total;
    }
    place_fixed(first, total, digits, negative && !all_zero(first, total), width, out);
}

}  // namespace

// The common field (one to seven decimals, at most 16 columns, a value of at
// most eight digits) is laid out here, without the general path's set-up.
void render_fixed(float value, int width, int digits, char* out) {
    if (digits >= 1 && digits <= 7 && digits < width && width >= FieldFrame::least_width &&
        width <= FieldFrame::columns) {
        const std::optional<std::uint64_t> rounded = rounded_scaled(value, digits);
        if (rounded && *rounded < short_rounded_limit) {
            place_rounded_short(static_cast<std::uint32_t>(*rounded), digits, std::signbit(value), width,
                                out);
            return;
        }
    }
    render_fixed_in_general(value, width, digits, out);
}

std::string render_fixed(float value, int width, int digits) {
    std::string field(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    render_fixed(value, width, digits, field.data());
    return field;
}

}  // namespace tolvane
