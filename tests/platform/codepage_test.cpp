/*
 * Checks the conversions between Windows-1252 and UTF-8 in both directions: bytes that must
 * survive a round trip, known pairs, and input that has no counterpart and turns into question
 * marks.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <cstddef>
#include <iterator>

namespace tolvane {
namespace {

TEST(Codepage, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        // Windows-1252 assigns no character to these five, so they cannot come back unchanged.
        // Byte 0 is left to the embedded null in the next test.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(byte)), byte) << "byte " << b;
    }
}

struct Conversion {
    std::string cp1252;
    std::string utf8;
};

TEST(Codepage, ConvertsTheCharactersThatDifferFromLatin1) {
    const Conversion cases[] = {
        {"out.txt", "out.txt"},
        {"caf\xE9.txt", "caf\xC3\xA9.txt"},  // e acute
        {"\x80", "\xE2\x82\xAC"},            // euro sign
        {"\x9F", "\xC5\xB8"},                // Y diaeresis
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},    // no-break space, y diaeresis
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(cp1252_to_utf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252);
    }
}

// This loss is one-way: all five bytes give the same mark, so the original cannot be recovered.
TEST(Codepage, UndefinedBytesBecomeQuestionMarks) {
    EXPECT_EQ(cp1252_to_utf8("a\x81\x8D\x8F\x90\x9Dz"), "a?????z");
}

// A valid character without a byte costs one mark however long it is, while the overlong and
// surrogate sequences cost one mark per byte.
TEST(Codepage, UnrepresentableOrInvalidUtf8BecomesQuestionMarks) {
    const Conversion cases[] = {
        {"?", "\xE4\xB8\xAD"},      // a CJK character has no byte
        {"?", "\xF0\x9F\x98\x80"},  // nor has an emoji
        {"a?", "a\xC3"},            // cut-off sequence
        {"??", "\xC0\xAF"},         // overlong slash
        {"???", "\xED\xA0\x80"},    // surrogate
        {"?x", "\x80x"},            // stray continuation byte
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(utf8_to_cp1252(cases[i].utf8), cases[i].cp1252) << "case " << i;
    }
    // Three bytes long like the CJK character above, yet it converts, since the euro sign has a
    // byte.
    EXPECT_EQ(utf8_to_cp1252("\xE2\x82\xAC"), "\x80");
}

}  // namespace
}  // namespace tolvane
