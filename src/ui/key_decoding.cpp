#include "ui/key_decoding.h"

#include <cstdint>
#include <optional>


namespace corvane {

namespace {

std::string Ordinary(int code) { return std::string(1, static_cast<char>(code)); }

// The line editor's code for a symbol of the symbol bar, by its byte; 0 for
// any other byte.
int SymbolBarCode(std::uint8_t byte) {
    switch (byte) {
        case 26: return 128;   // → (F1)
        case 235: return 133;  // δ (F6)
        case 225: return 134;  // ß (F7)
        case 229: return 135;  // σ (F8)
        case 231: return 136;  // τ (F9)
        case 237: return 137;  // φ (F10)
        default: return 0;
    }
}

}  // namespace

std::string CharacterKey(char32_t c, const Glyphs& glyphs) {
    if (c == 127 || c == 8) return Ordinary(8);
    if (c >= 1 && c <= 27) return Ordinary(static_cast<int>(c));
    if (c >= 32 && c <= 126) return Ordinary(static_cast<int>(c));
    if (c < 0x80) return {};
    const std::optional<std::uint8_t> byte = glyphs.byteOf(c);
    if (!byte) return {};
    if (const int code = SymbolBarCode(*byte); code != 0) return Ordinary(code);
    if (*byte < 32) return {};
    return Ordinary(*byte);
}

}  // namespace corvane
