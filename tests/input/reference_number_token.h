/*
 * Parses one token twice over and reports the first point of disagreement as a short label. A
 * character loop finds where the token ends and whether its signs, points and letters may follow
 * one another. Only a token that passes is matched against the regular expression, whose groups
 * then fill in the sign, digits and exponent. The comparison walks through the same stages in that
 * order, so fields that a failed stage leaves at their defaults are not compared.
 */
#pragma once

// A second reading of a number token, for comparison with the scanner: the
// character checks one character at a time as the reader's rules state them,
// the form by a regular expression, the parts from its groups. Slow and
// plain on purpose.
#include <cstddef>
#include <regex>
#include <string>
#include <string_view>

#include "input/field_text.h"
#include "input/number_token.h"

namespace tolvane::testing_support {

struct ReferenceToken {
    std::size_t end = 0;
    bool well_formed = false;
    // Narrower than well_formed: "1+2E3" passes the character checks, but it has two exponents and
    // so no number form.
    bool number_form = false;
    bool negative = false;
    std::string significant_digits;  // from the first nonzero mantissa digit on
    int fraction_digits = 0;
    bool has_exponent = false;
    bool exponent_negative = false;
    std::string exponent_digits;  // without leading zeros
};

inline ReferenceToken reference_number_token(std::string_view field, std::size_t start) {
    ReferenceToken token;
    bool digit_needed = true;
    // Cleared only by a digit, so a point between two signs does not separate them: "+.-" is
    // refused like "+-".
    bool sign_pending = false;
    bool seen_point = false;
    bool seen_letter = false;
    const std::string_view letters = "EeDdQq";
    const std::string_view terminators = " \t,/)*";
    std::size_t i = start;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (terminators.find(c) != std::string_view::npos) break;
        if (c >= '0' && c <= '9') {
            digit_needed = false;
            sign_pending = false;
        } else if (c == '+' || c == '-') {
            if (sign_pending) return token;
            digit_needed = sign_pending = true;
        } else if (c == '.') {
            if (seen_point) return token;
            seen_point = true;
        } else if (letters.find(c) != std::string_view::npos) {
            // A letter needs a digit since the last sign but asks for none after it: "1E" is well
            // formed, "1E+" is not.
            if (seen_letter || digit_needed) return token;
            seen_letter = true;
        } else {
            return token;
        }
    }
    token.end = i;
    // An empty token fails here too, since no digit has cleared the flag.
    token.well_formed = !digit_needed;
    if (!token.well_formed) return token;

    static const std::regex form(
        "([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[EeDdQq]([+-]?)([0-9]*)|([+-])([0-9]+))?");
    const std::string text(field.substr(start, i - start));
    std::smatch m;
    // The mantissa needs a digit on one side of the point; ".+5" matches the expression with both
    // groups empty.
    if (!std::regex_match(text, m, form) || m[2].length() + m[3].length() == 0) return token;
    if (m[4].length() > 0 && m[5].length() == 0) return token;  // a letter and a sign need digits
    token.number_form = true;
    token.negative = m[1] == "-";
    // For "0.0120E+03" the joined digits are "00120", giving significant digits "120", 4 fraction
    // digits and exponent digits "3": 120 x 10^(3-4) = 12.
    const std::string mantissa = m[2].str() + m[3].str();
    const std::size_t first = mantissa.find_first_not_of('0');
    token.significant_digits = first == std::string::npos ? "" : mantissa.substr(first);
    token.fraction_digits = static_cast<int>(m[3].length());
    const bool letter = text.find_first_of(letters) != std::string::npos;
    token.has_exponent = letter || m[6].matched;
    // Without a letter the sign itself starts the exponent: "12-3" has a negative exponent with
    // digits "3".
    token.exponent_negative = letter ? m[4] == "-" : m[6] == "-";
    const std::string exponent = letter ? m[5].str() : m[7].str();
    const std::size_t first_exponent = exponent.find_first_not_of('0');
    token.exponent_digits = first_exponent == std::string::npos ? "" : exponent.substr(first_exponent);
    return token;
}

// What the scanner's description of the token at `start` says differently
// from the reference; empty when they agree.
inline std::string token_mismatch(const FieldText& field, std::size_t start) {
    const NumberToken ours = scan_number_token(field, start);
    const ReferenceToken expected = reference_number_token(field.view(), start);
    if (ours.well_formed != expected.well_formed) return "well_formed";
    if (!expected.well_formed) return "";
    if (ours.end != expected.end) return "end";
    if (ours.number_form != expected.number_form) return "number_form";
    if (!expected.number_form) return "";
    if (ours.negative != expected.negative) return "sign";
    if (ours.fraction_digits != expected.fraction_digits) return "fraction_digits";
    const int n = static_cast<int>(expected.significant_digits.size());
    if (ours.significant_digits != n) return "significant_digits";
    // Nineteen digits stay below 10^19 and so fit 64 bits; twenty might not.
    if (n > 0 && n <= 19 && ours.significand != std::stoull(expected.significant_digits))
        return "significand";
    if (n > 0) {
        std::string digits;
        for (std::size_t i = ours.mantissa_begin; i < ours.mantissa_end; ++i) {
            if (field[i] != '.') digits += field[i];
        }
        // If the span holds no nonzero digit, the search gives npos and the erase empties the
        // string, which then differs from the reference.
        digits.erase(0, digits.find_first_not_of('0'));
        if (digits != expected.significant_digits) return "mantissa span";
    }
    if ((ours.exponent_form != ExponentForm::none) != expected.has_exponent) return "exponent";
    if (ours.exponent_negative != expected.exponent_negative) return "exponent sign";
    const int exponent_n = static_cast<int>(expected.exponent_digits.size());
    if (ours.exponent_significant_digits != exponent_n) return "exponent digits";
    // Longer exponents are compared by digit count alone. An exponent of zeros or no digits counts
    // as 0, because stoi throws on an empty string.
    if (exponent_n <= NumberToken::exponent_value_digits &&
        ours.exponent_value != (exponent_n == 0 ? 0 : std::stoi(expected.exponent_digits))) {
        return "exponent value";
    }
    return "";
}

}  // namespace tolvane::testing_support
