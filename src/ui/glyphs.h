// The code page of the screen: what the terminal is sent for each of the
// 256 bytes a cell holds, and the byte that a character from the keyboard
// stands for. The terminal layer knows no code page of its own; whoever
// starts it hands this in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

struct Glyphs {
    // The UTF-8 bytes of the glyph of every byte.
    std::array<std::string, 256> utf8;
    // The byte whose glyph a typed or pasted character is (or looks like);
    // none when the code page has no such glyph.
    std::optional<std::uint8_t> (*byteOf)(char32_t) = nullptr;
};

}  // namespace corvane
