/*
 * Builds the expected text of a float from std::to_chars. Most of the work is for long integers,
 * where to_chars may print exact digits beyond those needed to read the value back. Such a value
 * is formatted again in exponent form, and its digits are laid out plainly to see which text is
 * shorter.
 */
#include "tests/base/shortest_float_reference.h"

#include <charconv>
#include <string_view>

namespace tolvane::test_support {

namespace {

// The shorter of the plain and the exponent text of the value's fewest
// digits, built from its shortest exponent form.
std::string fewest_digits(float value) {
    char scientific[32];
    const auto end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const std::string_view shortest(scientific, static_cast<std::size_t>(end - scientific));
    const std::size_t e = shortest.find('e');
    if (e == std::string_view::npos) return std::string(shortest);  // inf, nan
    const bool negative = shortest[0] == '-';
    std::string digits;
    for (const char c : shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    // std::from_chars does not accept a leading plus, so "e+08" is read from the 0; a minus is
    // left for it to read.
    std::from_chars(shortest.data() + e + 1 + (shortest[e + 1] == '+' ? 1 : 0),
                    shortest.data() + shortest.size(), exponent);
    // For 497655872 the exponent form is 4.9765587e+08: 8 digits and 9 whole places, so one zero
    // is appended to give 497655870.
    const int whole_digits = exponent + 1;
    std::string plain = negative ? "-" : "";
    if (whole_digits <= 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-whole_digits), '0');
        plain += digits;
    } else if (static_cast<std::size_t>(whole_digits) >= digits.size()) {
        plain += digits;
        plain.append(static_cast<std::size_t>(whole_digits) - digits.size(), '0');
    } else {
        plain += std::string_view(digits).substr(0, static_cast<std::size_t>(whole_digits));
        plain += '.';
        plain += std::string_view(digits).substr(static_cast<std::size_t>(whole_digits));
    }
    // A tie goes to the plain text.
    return plain.size() <= shortest.size() ? plain : std::string(shortest);
}

}  // namespace

std::string reference_shortest(float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    constexpr std::size_t exact_digits_at_most = 7;
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    // The sign is not counted as a digit. "inf" and "nan" have neither mark, but are too short to
    // be taken for long integers.
    if (text.find_first_of(".e") == std::string_view::npos && text.size() - sign > exact_digits_at_most) {
        return fewest_digits(value);
    }
    return std::string(text);
}

}  // namespace tolvane::test_support
