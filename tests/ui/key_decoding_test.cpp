#include "ui/key_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "support/script_console.h"

namespace corvane::test {
namespace {

TEST(KeyDecoding, CharactersGiveTheirKeys) {
    const struct {
        char32_t character;
        std::string key;
    } cases[] = {
        // Control keys and Backspace.
        {1, "\x01"},
        {10, "\x0A"},  // Ctrl+J
        {13, "\x0D"},  // Enter
        {26, "\x1A"},  // Ctrl+Z itself
        {27, "\x1B"},
        {127, "\x08"},
        {8, "\x08"},
        // Printable ASCII.
        {U' ', " "},
        {U'p', "p"},
        {U'~', "~"},
        // The symbols of the symbol bar: the codes of F1 and F6..F10.
        {U'\u2192', "\x80"},  // →
        {U'\u03B4', "\x85"},  // δ
        {U'\u00DF', "\x86"},  // ß
        {U'\u03B2', "\x86"},  // β, the look-alike of ß
        {U'\u03C3', "\x87"},  // σ
        {U'\u03C4', "\x88"},  // τ
        {U'\u03C6', "\x89"},  // φ
        {U'\u03D5', "\x89"},  // ϕ, the look-alike of φ
        // Other characters of the code page: their byte.
        {U'\u00C7', "\x80"},  // Ç
        {U'\u03B1', "\xE0"},  // α
        {U'\u2551', "\xBA"},  // ║
        {U'\u2302', "\x7F"},  // ⌂
        // The glyphs of control bytes are no keys.
        {U'\u263A', ""},  // ☺, the glyph of 1
        {U'\u266A', ""},  // ♪, the glyph of 13
        {U'\u2190', ""},  // ←, the glyph of 27
        // Nothing for what has no code.
        {0, ""},
        {28, ""},
        {31, ""},
        {0x85, ""},
        {U'\u20AC', ""},   // €
        {U'\U0001F600', ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterKey(c.character, Cp437Glyphs()), c.key) << "U+" << std::hex << static_cast<unsigned>(c.character);
    }
}

// The decoder knows no code page of its own: a character is the byte that
// the code page it is given has for it.
TEST(KeyDecoding, TheCodePageIsTheOneItIsGiven) {
    Glyphs other;
    other.byteOf = [](char32_t c) -> std::optional<std::uint8_t> {
        if (c == U'\u0416') return 0x9A;  // Ж
        if (c == U'\u2192') return 26;    // →
        return std::nullopt;
    };
    EXPECT_EQ(CharacterKey(U'\u0416', other), "\x9A");
    EXPECT_EQ(CharacterKey(U'\u2192', other), "\x80");  // the implication sign's key still
    EXPECT_EQ(CharacterKey(U'\u00C7', other), "");      // Ç is not in this code page
    EXPECT_EQ(CharacterKey(U'p', other), "p");
    EXPECT_EQ(CharacterKey(13, other), "\x0D");
}

}  // namespace
}  // namespace corvane::test
