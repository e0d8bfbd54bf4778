/*
 * Pins down the exact text that the renderers give for floats, 32-bit integers and strings at the
 * edges of their fields. Tables pair an input and a width with the whole expected field, blanks
 * included, and a loop renders the rows and compares. Finite floats pass through one helper that
 * picks fixed or scientific form. A separate test writes into a caller's buffer to show that
 * nothing beyond the field is touched. The expected fields are literals, so no second renderer has
 * a say in the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <iterator>

#include "format/render.h"

namespace tolvane {
namespace {

enum class Descriptor { F, ES };

struct FloatCase {
    Descriptor descriptor;
    int width;
    int digits;
    float value;
    // The complete field, exactly width characters long; a number that does not fit is expected as
    // width asterisks.
    const char* field;
};

std::string render(const FloatCase& c) {
    return c.descriptor == Descriptor::F ? render_fixed(c.value, c.width, c.digits)
                                         : render_scientific(c.value, c.width, c.digits);
}

// Labels a failing row by its format and value, for example "F10.3 of 0.500000", since the loop
// over the table gives no other hint of which row failed.
std::string name(const FloatCase& c) {
    return std::string(c.descriptor == Descriptor::F ? "F" : "ES") + std::to_string(c.width) + "." +
           std::to_string(c.digits) + " of " + std::to_string(c.value);
}

// Short names keep the rows of the table below readable as format, width, digits, value and field.
constexpr Descriptor F = Descriptor::F;
constexpr Descriptor ES = Descriptor::ES;

// Each float is the 32-bit number nearest to the decimal written.
const FloatCase float_cases[] = {
    {F, 10, 3, 0.5f, "     0.500"},
    {F, 10, 3, 1234.5678f, "  1234.568"},
    {F, 10, 3, -0.5f, "    -0.500"},
    {F, 10, 3, 0.0f, "     0.000"},
    {F, 10, 3, -0.0f, "     0.000"},
    {F, 10, 3, -0.0004f, "     0.000"},
    {F, 10, 3, 0.0625f, "     0.062"},
    {F, 10, 3, 0.1875f, "     0.188"},
    {F, 10, 3, 0.0005f, "     0.001"},
    {F, 10, 3, 999999.9f, "999999.875"},
    {F, 10, 3, -99999.99f, "-99999.992"},
    {F, 10, 3, 123456.0f, "123456.000"},
    {F, 10, 3, 999999.9995f, "**********"},
    {F, 10, 3, 1000000.0f, "**********"},
    {F, 4, 1, 2.0f, " 2.0"},
    {F, 4, 1, 0.25f, " 0.2"},
    {F, 4, 1, 0.75f, " 0.8"},
    {F, 4, 1, 0.15f, " 0.2"},
    {F, 4, 1, 0.35f, " 0.3"},
    {F, 4, 1, 12.25f, "12.2"},
    {F, 4, 1, 99.95f, "99.9"},
    {F, 4, 1, 99.96f, "****"},
    {F, 4, 1, 9.96f, "10.0"},
    {F, 4, 1, -9.94f, "-9.9"},
    {F, 4, 1, -9.96f, "****"},
    {F, 4, 1, -0.04f, " 0.0"},
    {F, 4, 1, -0.05f, "-0.1"},
    {F, 4, 1, 100.0f, "****"},
    {F, 10, 1, 45.5f, "      45.5"},
    {F, 10, 1, 0.05f, "       0.1"},
    {F, 10, 1, 0.25f, "       0.2"},
    {F, 10, 1, -1234567.8f, "-1234567.8"},
    {F, 10, 1, 99999999.0f, "**********"},
    {ES, 10, 2, 0.6289042f, "  6.29E-01"},
    {ES, 10, 2, 0.012f, "  1.20E-02"},
    {ES, 10, 2, 12000.0f, "  1.20E+04"},
    {ES, 10, 2, 1.0f, "  1.00E+00"},
    {ES, 10, 2, -1.0f, " -1.00E+00"},
    {ES, 10, 2, 0.0f, "  0.00E+00"},
    {ES, 10, 2, -0.0f, "  0.00E+00"},
    {ES, 10, 2, 9.995f, "  9.99E+00"},
    {ES, 10, 2, 9.9951f, "  1.00E+01"},
    {ES, 10, 2, 1.125f, "  1.12E+00"},
    {ES, 10, 2, 1.375f, "  1.38E+00"},
    {ES, 10, 2, -0.1508794f, " -1.51E-01"},
    {ES, 10, 2, 3.4028235e38f, "  3.40E+38"},
    {ES, 10, 2, 1.4e-45f, "  1.40E-45"},
    // Beyond the system's own lists: the leading zero needs a free column, and
    // many digits go through the multi-precision path.
    {F, 4, 3, 0.5f, ".500"},
    {F, 5, 3, -0.5f, "-.500"},
    {F, 6, 3, -0.5f, "-0.500"},
    {F, 45, 2, 3.4028235e38f, "   340282346638528859811704183484516925440.00"},
    {F, 30, 25, 0.1f, "   0.1000000014901161193847656"},
    {F, 12, 10, 1.4e-45f, "0.0000000000"},
    {ES, 7, 2, 0.0f, ".00E+00"},
    {ES, 8, 2, -0.0f, "0.00E+00"},
    {ES, 6, 2, 1.0f, "******"},
    {ES, 30, 20, 0.1f, "    1.00000001490116119385E-01"},
    {ES, 30, 20, 3.4028235e38f, "    3.40282346638528859812E+38"},
};

TEST(RenderFloat, EdgeCasesGiveExactFields) {
    for (const FloatCase& c : float_cases) {
        EXPECT_EQ(render(c), c.field) << name(c);
    }
}

TEST(RenderFloat, CharPointerFormWritesExactlyWidthColumns) {
    char buffer[16];
    // The filler makes any column written past the field visible, a terminating NUL included.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    render_scientific(0.6289042f, 10, 2, buffer);
    // The explicit length is needed because the buffer holds no NUL to end the string.
    EXPECT_EQ(std::string(buffer, 16), "  6.29E-01######");
    // Filling again removes the first field; otherwise its columns 5 to 10 would still stand after
    // the four-column one.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    render_fixed(-0.05f, 4, 1, buffer);
    EXPECT_EQ(std::string(buffer, 16), "-0.1############");
}

struct NonFiniteCase {
    float value;
    int width;
    const char* field;  // the same under F and ES
};

// The leading blank counts towards the width, so NaN needs 4 columns, Infinity 9 and -Infinity 10;
// anything narrower is filled with asterisks.
TEST(RenderFloat, NanAndInfinityAreLeftJustifiedBehindOneBlank) {
    const float inf = std::numeric_limits<float>::infinity();
    const float quiet_nan = std::numeric_limits<float>::quiet_NaN();
    // Sign bit, quiet bit and extra low bits are all set, to show that neither the sign nor the
    // payload of a NaN reaches the field.
    const float negative_payload_nan = std::bit_cast<float>(std::uint32_t{0xFFC12345u});
    const float signalling_nan = std::numeric_limits<float>::signaling_NaN();
    const NonFiniteCase cases[] = {
        {quiet_nan, 10, " NaN      "},
        {negative_payload_nan, 10, " NaN      "},
        {signalling_nan, 10, " NaN      "},
        {quiet_nan, 4, " NaN"},
        {quiet_nan, 3, "***"},
        {inf, 10, " Infinity "},
        {-inf, 10, " -Infinity"},
        {inf, 9, " Infinity"},
        {inf, 4, "****"},
        {-inf, 4, "****"},
        {-inf, 9, "*********"},
    };
    for (const NonFiniteCase& c : cases) {
        EXPECT_EQ(render_fixed(c.value, c.width, 1), c.field) << c.value << " in " << c.width;
        EXPECT_EQ(render_scientific(c.value, c.width, 2), c.field) << c.value << " in " << c.width;
    }
}

struct IntegerCase {
    int width;
    std::int32_t value;
    const char* field;
};

// The minimum has 11 characters, so it exactly fills width 11 and turns to asterisks at width 10.
// It also catches a renderer that negates in 32 bits, where 2147483648 has no representation.
TEST(RenderInteger, FieldsArePaddedWithBlanksOrAsterisks) {
    const IntegerCase cases[] = {
        {2, 0, " 0"},
        {2, 5, " 5"},
        {2, 12, "12"},
        {2, -5, "-5"},
        {2, 100, "**"},
        {2, -10, "**"},
        {4, 2003, "2003"},
        {4, 12345, "****"},
        {12, 0, "           0"},
        {12, -7, "          -7"},
        {12, std::numeric_limits<std::int32_t>::min(), " -2147483648"},
        {11, std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {10, std::numeric_limits<std::int32_t>::min(), "**********"},
        {12, std::numeric_limits<std::int32_t>::max(), "  2147483647"},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(render_integer(c.value, c.width), c.field) << "I" << c.width << " of " << c.value;
    }
}

struct TextCase {
    int width;
    const char* value;
    const char* field;
};

// Text that is too long keeps its first characters instead of turning to asterisks as numbers do:
// "abcd" in 2 columns gives "ab". An empty string gives a field of blanks.
TEST(RenderText, ShortStringsAreRightJustifiedLongOnesCut) {
    const TextCase cases[] = {
        {1, "x", "x"},     {1, " ", " "},     {5, "ab", "   ab"},
        {2, "abcd", "ab"}, {3, "abc", "abc"}, {3, "", "   "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(render_text(c.value, c.width), c.field) << "A" << c.width << " of '" << c.value << "'";
    }
}

}  // namespace
}  // namespace tolvane
