#include "tests/format/reference_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvane::test_support {

namespace {

// Powers of ten that are exact in double.
constexpr double exact_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::string non_finite_field(float value, int width) {
    std::string text = std::isnan(value) ? " NaN" : (value > 0 ? " Infinity" : " -Infinity");
    if (static_cast<int>(text.size()) > width) return std::string(width, '*');
    text.resize(width, ' ');
    return text;
}

std::string right_justified(const std::string& text, int width) {
    if (static_cast<int>(text.size()) > width) return std::string(width, '*');
    return std::string(width - text.size(), ' ') + text;
}

bool all_zero_digits(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p >= '1' && *p <= '9') return false;
    }
    return true;
}

// The zero integer part is dropped when the field has no column left for it.
std::string fixed_field(const std::string& integer_part, const std::string& fraction, bool minus, int width) {
    std::string text = minus ? "-" : "";
    if (integer_part == "0") {
        const std::string without_zero = text + "." + fraction;
        text = static_cast<int>(without_zero.size()) < width ? text + "0." + fraction : without_zero;
    } else {
        text += integer_part + "." + fraction;
    }
    return right_justified(text, width);
}

}  // namespace

SignedFields reference_fixed_both_signs(float value, int width, int digits) {
    if (!std::isfinite(value)) {
        const float magnitude = std::fabs(value);
        return {non_finite_field(magnitude, width), non_finite_field(-magnitude, width)};
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    // An integer part of more than w digits cannot fit, whatever the rounding;
    // saves the long conversions.
    if (width <= 22 && magnitude >= exact_pow10[width])
        return {std::string(width, '*'), std::string(width, '*')};
    // Below half a unit of the last decimal the digits are all zero. Rounding
    // to double is monotonic and 1 is a double, so a product below 1 means an
    // exact product below 1.
    if (digits <= 22 && magnitude * (2 * exact_pow10[digits]) < 1.0) {
        const std::string field = fixed_field("0", std::string(digits, '0'), false, width);
        return {field, field};
    }
    char converted[640];
    std::snprintf(converted, sizeof converted, "%.*f", digits, magnitude);
    const char* point = std::strchr(converted, '.');
    const std::string integer_part(
        converted, point ? static_cast<std::size_t>(point - converted) : std::strlen(converted));
    const std::string fraction = point ? std::string(point + 1) : std::string();
    const bool minus_due = !all_zero_digits(converted);
    return {fixed_field(integer_part, fraction, false, width),
            fixed_field(integer_part, fraction, minus_due, width)};
}

SignedFields reference_scientific_both_signs(float value, int width, int digits) {
    if (!std::isfinite(value)) {
        const float magnitude = std::fabs(value);
        return {non_finite_field(magnitude, width), non_finite_field(-magnitude, width)};
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0) {
        const std::string tail = "." + std::string(digits, '0') + "E+00";
        const std::string field =
            right_justified(static_cast<int>(tail.size()) < width ? "0" + tail : tail, width);
        return {field, field};
    }
    char converted[640];
    std::snprintf(converted, sizeof converted, "%.*e", digits, magnitude);
    char* e = std::strchr(converted, 'e');
    const int exponent = std::atoi(e + 1);
    std::string mantissa(converted, static_cast<std::size_t>(e - converted));
    if (mantissa.find('.') == std::string::npos) mantissa += ".";
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    // A nonzero value never rounds to zero digits here, so the minus is always due.
    const std::string text = mantissa + exponent_text;
    return {right_justified(text, width), right_justified("-" + text, width)};
}

std::string reference_fixed(float value, int width, int digits) {
    SignedFields fields = reference_fixed_both_signs(value, width, digits);
    return std::signbit(value) ? fields.negative : fields.positive;
}

std::string reference_scientific(float value, int width, int digits) {
    SignedFields fields = reference_scientific_both_signs(value, width, digits);
    return std::signbit(value) ? fields.negative : fields.positive;
}

}  // namespace tolvane::test_support
