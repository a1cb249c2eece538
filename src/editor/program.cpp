#include "editor/program.h"

#include <array>
#include <string>

#include "editor/menus.h"

namespace corvane {

ScreenPlace Program::HomeCursor() const { return {view.cursorRow, view.cursorCol}; }

Colours Program::FrameColours() const { return {settings.colour1, settings.colour2}; }

// The symbol bar: the connectives of the symbol table (implication,
// disjunction, conjunction, equivalence, negation) under F1..F5, the
// predicate letters δ ß σ τ φ under F6..F10.
unsigned char Program::SymbolKey(int key) const {
    static constexpr std::array<std::size_t, 5> kConnectives = {0, 1, 2, 3, 6};
    static constexpr std::array<unsigned char, 5> kLetters = {235, 225, 229, 231, 237};
    if (key >= 1 && key <= 5) {
        const std::string& symbol = formula.symbolTable[kConnectives[static_cast<std::size_t>(key - 1)]];
        return symbol.empty() ? 0 : static_cast<unsigned char>(symbol[0]);
    }
    if (key >= 6 && key <= 10) return kLetters[static_cast<std::size_t>(key - 6)];
    return 0;
}

void Program::RestoreBars() { DrawBars(*this, menu.menuLevel, 0); }

}  // namespace corvane
