// Small text helpers: 1-based positions, as the screen code counts them,
// and padding.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace corvane {

// Up to `count` characters from 1-based position `start`.
inline std::string Mid(std::string_view text, int start, int count) {
    if (start < 1) start = 1;
    if (count <= 0 || start > static_cast<int>(text.size())) return {};
    return std::string(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

// The last `count` characters.
inline std::string Right(std::string_view text, int count) {
    if (count <= 0) return {};
    if (count >= static_cast<int>(text.size())) return std::string(text);
    return std::string(text.substr(text.size() - static_cast<std::size_t>(count)));
}

// The text behind as many blanks as make it `width` wide; a wider text
// stays whole.
inline std::string RightAligned(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// A number right-aligned in `width` places; wider numbers are written whole.
inline std::string Padded(long value, int width) { return RightAligned(std::to_string(value), width); }

// The text with every `find` made `replacement`.
inline std::string ReplaceChar(std::string text, char find, char replacement) {
    std::replace(text.begin(), text.end(), find, replacement);
    return text;
}

// The text cut or padded with blanks to `width`.
inline std::string PadRight(std::string text, int width) {
    if (width < 0) width = 0;
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

}  // namespace corvane
