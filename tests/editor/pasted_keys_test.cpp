#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"
#include "ui/key_decoding.h"
#include "ui/screen_procs.h"

namespace corvane::test {
namespace {

// The keys of a text as the terminal delivers it, one character at a time.
std::vector<std::string> KeysOf(std::u32string_view text) {
    std::vector<std::string> keys;
    for (const char32_t c : text) keys.push_back(CharacterKey(c, Cp437Glyphs()));
    return keys;
}

// What the line editor makes of typed or pasted text: the symbols arrive
// as the code page bytes that F1 and F6..F10 insert.
TEST(KeyDecoding, TheLineEditorInsertsPastedSymbols) {
    const struct {
        std::u32string pasted;
        std::string inserted;
    } cases[] = {
        {U"(p\u2192(q\u2192p))", "(p\x1A(q\x1Ap))"},
        {U"\u03B4\u00DF\u03C3\u03C4\u03C6", "\xEB\xE1\xE5\xE7\xED"},
        {U"(\u03B4x\u2192\u03C6y)", "(\xEBx\x1A\xEDy)"},
    };
    for (const auto& c : cases) {
        Bench b;
        for (const std::string& key : KeysOf(c.pasted)) b.console.Key(key);
        b.console.Key(kEnter);
        b.screen().Locate(15, 14);
        std::string text;
        LineEdit(b.program, 67, 1, text);
        EXPECT_EQ(b.program.input.editResult, c.inserted);
    }
}

// A formula pasted at the axiom prompt becomes the axiom.
TEST(KeyDecoding, APastedAxiomIsEntered) {
    Session s;
    s.console.Keys({"y"});
    for (const std::string& key : KeysOf(U"(p\u2192(q\u2192p))")) s.console.Key(key);
    s.console.Keys({kEnter, kEnter});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 1);
    EXPECT_EQ(s.program.system.line(1).formula, "(p\x1A(q\x1Ap))");
    EXPECT_EQ(s.program.system.line(1).justification, " Axiom");
}

// In the main loop the symbols start nothing; Ctrl+Z still changes the
// display mode.
TEST(KeyDecoding, PastedSymbolsStartNothingInTheMainLoop) {
    Session s;
    s.console.Keys({kEsc});
    s.console.Snap("before");
    for (const std::string& key : KeysOf(U"\u2192\u03B4\u00DF\u03C3\u03C4\u03C6")) s.console.Key(key);
    s.console.Snap("pasted");
    s.console.Key(CharacterKey(26, Cp437Glyphs()));
    s.Start();
    EXPECT_EQ(s.console.snaps.at("pasted"), s.console.snaps.at("before"));
    EXPECT_EQ(s.program.view.displayMode, 1);
}

}  // namespace
}  // namespace corvane::test
