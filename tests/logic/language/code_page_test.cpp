#include "logic/language/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace corvane {
namespace {

TEST(Cp437, EveryByteComesBackFromItsGlyph) {
    for (int b = 1; b <= 255; ++b) {
        const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        const auto back = UnicodeToCp437(glyph);
        ASSERT_TRUE(back.has_value()) << "byte " << b << " glyph U+" << std::hex << static_cast<unsigned>(glyph);
        EXPECT_EQ(*back, b) << "byte " << b;
    }
}

TEST(Cp437, GlyphsAreDistinctExceptThatByteZeroShowsBlank) {
    std::set<char32_t> seen;
    for (int b = 1; b <= 255; ++b) {
        EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(b))).second)
            << "byte " << b << " shares its glyph";
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(Cp437, NoGlyphIsAControlCode) {
    for (int b = 0; b <= 255; ++b) {
        const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << b;
    }
}

TEST(Cp437, NamedGlyphs) {
    const struct {
        int byte;
        char32_t glyph;
    } cases[] = {
        {1, U'\u263A'},   {3, U'\u2665'},   {10, U'\u25D9'},  {19, U'\u203C'},
        {24, U'\u2191'},  {25, U'\u2193'},  {26, U'\u2192'},  {27, U'\u2190'},
        {29, U'\u2194'},  {31, U'\u25BC'},  {65, U'A'},       {126, U'~'},
        {127, U'\u2302'}, {128, U'\u00C7'}, {154, U'\u00DC'}, {158, U'\u20A7'},
        {176, U'\u2591'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'},
        {188, U'\u255D'}, {196, U'\u2500'}, {200, U'\u255A'}, {201, U'\u2554'},
        {202, U'\u2569'}, {203, U'\u2566'}, {205, U'\u2550'}, {219, U'\u2588'},
        {224, U'\u03B1'}, {225, U'\u00DF'}, {226, U'\u0393'}, {227, U'\u03C0'},
        {228, U'\u03A3'}, {229, U'\u03C3'}, {230, U'\u00B5'}, {231, U'\u03C4'},
        {232, U'\u03A6'}, {233, U'\u0398'}, {234, U'\u03A9'}, {235, U'\u03B4'},
        {236, U'\u221E'}, {237, U'\u03C6'}, {238, U'\u03B5'}, {239, U'\u2229'},
        {240, U'\u2261'}, {249, U'\u2219'}, {250, U'\u00B7'}, {251, U'\u221A'},
        {252, U'\u207F'}, {253, U'\u00B2'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << "byte " << c.byte;
    }
}

TEST(Cp437, CodePointsWithoutAByteOrWithALookAlike) {
    const struct {
        char32_t cp;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {U'\u03B2', 0xE1},          // beta types as sharp s
        {U'\u03BC', 0xE6},          // mu types as the micro sign
        {U'\u00DF', 0xE1},          // and sharp s itself
        {U'\u00B5', 0xE6},          // and the micro sign itself
        {U'\u0000', std::nullopt},  // control codes are no glyphs
        {U'\u0008', std::nullopt},
        {U'\u000A', std::nullopt},
        {U'\u001A', std::nullopt},
        {U'\u001B', std::nullopt},
        {U'\u007F', std::nullopt},
        {U'\u0080', std::nullopt},
        {U'\u20AC', std::nullopt},  // euro sign
        {U'\u00E3', std::nullopt},  // a with tilde
        {U'\u4E00', std::nullopt},
        {U'\U0001F600', std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnicodeToCp437(c.cp), c.byte) << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
}

TEST(Cp437, AsciiIsItself) {
    for (int b = 0x20; b <= 0x7E; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(b)), static_cast<char32_t>(b));
        EXPECT_EQ(UnicodeToCp437(static_cast<char32_t>(b)), b);
    }
}

TEST(Cp437, TextToUtf8) {
    const struct {
        std::string cp437;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"p \x1A q", "p → q"},
        {"\xC9\xCD\xCB\xBB", "╔═╦╗"},
        {"\xBA\xC8\xCA\xBC", "║╚╩╝"},
        {"(\xE0\x1A\xE1)v~\xEB", "(α→ß)v~δ"},
        {"\xE5\xE7\xED", "στφ"},
        {std::string("a\0b", 3), "a b"},
        {"\xFE\xFE", "■■"},
        {"\x01\x7F\xFF", "☺⌂\u00A0"},
        {"\x80\xA4\xE1", "Çñß"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
}

TEST(Cp437, Utf8ToText) {
    const struct {
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"", ""},
        {"p → q", "p \x1A q"},
        {"╔═╗║", "\xC9\xCD\xBB\xBA"},
        {"αβßµμδφ", "\xE0\xE1\xE1\xE6\xE6\xEB\xED"},
        {"line\r\nend\t\x1B\x7F", "line\r\nend\t\x1B\x7F"},  // control codes pass through
        {"a€b", "a?b"},                                    // no such glyph
        {"😀", "?"},                                        // one character, one mark
        {"\xFF", "?"},                                     // never a UTF-8 byte
        {"x\x80y", "x?y"},                                 // stray continuation byte
        {"\xC3", "?"},                                     // cut off at the end
        {"\xC3(", "?("},                                   // cut off before a letter
        {"\xE2\x86", "?"},                                 // three-byte form cut off
        {"\xE2\x86(", "?("},
        {"\xC0\xAF", "??"},                                // overlong form
        {"\xE0\x80\xAF", "???"},                           // overlong three-byte form
        {"\xED\xA0\x80", "???"},                           // surrogate
        {"\xF4\x90\x80\x80", "????"},                      // above U+10FFFF
        {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},                // é
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = Cp437ToUtf8(all);
    EXPECT_EQ(utf8.find_first_of(std::string("\x01\x0A\x0D\x1A\x1B\x7F", 6)), std::string::npos)
        << "control codes must appear as their glyphs";
    EXPECT_EQ(Utf8ToCp437(utf8), all);
}

}  // namespace
}  // namespace corvane
