// Characters from the terminal as the key codes of the text-mode keyboard.
#pragma once

#include <string>

#include "ui/glyphs.h"

namespace corvane {

// The key text of one character that the terminal delivers, typed or
// pasted; empty when the character has no code. Esc (27) comes back as
// itself: sequences that begin with it are the terminal layer's business.
//
//   Backspace (127 or 8)             8
//   Ctrl+A .. Ctrl+Z, Esc            1 .. 26, 27 (Enter 13, Ctrl+J 10)
//   printable ASCII                  itself
//   the symbols of the symbol bar    the codes the line editor gets from
//                                    F1 and F6..F10: → 128, δ 133, ß 134,
//                                    σ 135, τ 136, φ 137
//   another character that the       its byte
//   code page of `glyphs` has
//
// So a pasted "→" is the implication sign and not Ctrl+Z (byte 26 has the
// arrow as its glyph); the glyphs of the other control bytes (☺ for 1, ♪
// for 13, ← for 27, ...) give no key, so that no pasted character runs a
// command.
std::string CharacterKey(char32_t c, const Glyphs& glyphs);

}  // namespace corvane
