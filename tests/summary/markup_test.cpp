/*
 * Checks the helpers that write report text: one escapes arbitrary bytes into markup, the others
 * format coordinates, floating-point numbers and decade labels. The append helpers add to the
 * caller's string, so one string can collect several results.
 */
#include <gtest/gtest.h>

#include <string>

#include "summary/charts.h"
#include "summary/markup.h"

namespace tolvane {
namespace {

TEST(Markup, EscapesEveryTextSoThatItStaysText) {
    struct Case {
        std::string text;
        std::string markup;
    };
    // Malformed UTF-8 gives one replacement character per byte, not per sequence: the cut E6 97
    // gives two, the surrogate ED A0 80 three. The explicit length 14 keeps the embedded NUL.
    const Case cases[] = {
        {"compound A", "compound A"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"&'", "&quot;&amp;&#39;"},
        {"&amp;", "&amp;amp;"},
        {"Métolachlore 農薬 Кириллица \xF0\x9F\x8C\xBE", "Métolachlore 農薬 Кириллица \xF0\x9F\x8C\xBE"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        // Neither XML nor HTML has these: the replacement character stands in.
        {std::string("nul\0bell\x07 del\x7F", 14),
         "nul\xEF\xBF\xBD"
         "bell\xEF\xBF\xBD del\xEF\xBF\xBD"},
        {"latin-1 \xE9t\xE9", "latin-1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
        {"cut \xE6\x97", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xBC surrogate \xED\xA0\x80",
         "overlong \xEF\xBF\xBD\xEF\xBF\xBD surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"not a character \xEF\xBF\xBF", "not a character \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_escaped(out, c.text);
        EXPECT_EQ(out, c.markup) << c.text;
    }
}

TEST(Markup, NumbersAndDecadeLabels) {
    std::string out;
    append_coordinate(out, 123.456);
    out += ' ';
    append_coordinate(out, 310);
    out += ' ';
    // The float must not be widened first: 0.1f as a double would print as 0.10000000149011612.
    append_shortest(out, 0.1f);
    out += ' ';
    append_shortest(out, 0.1);
    EXPECT_EQ(out, "123.46 310 0.1 0.1");
    // Plain digits are expected at -3, 0 and 4; -4 and 5 switch to exponent form.
    EXPECT_EQ(decade_label(-4), "1E-4");
    EXPECT_EQ(decade_label(-3), "0.001");
    EXPECT_EQ(decade_label(0), "1");
    EXPECT_EQ(decade_label(4), "10000");
    EXPECT_EQ(decade_label(5), "1E5");
}

}  // namespace
}  // namespace tolvane
