// Code page 437 glyphs and their Unicode code points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The Unicode code point of the glyph of a CP437 byte (byte 0 shows blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The CP437 byte whose glyph is the code point, if the code page has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Whole-text conversions. Characters that code page 437 lacks become "?".
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace corvane
