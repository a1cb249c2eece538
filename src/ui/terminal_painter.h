// Turns changes of the screen model into the shortest bytes a terminal
// needs to show them.
//
// The painter remembers what the terminal shows (every cell, the cursor,
// the colours and attributes in force), so that a paint sends only the
// cells that differ, sets a colour only where it changes, moves the cursor
// the cheapest way the terminal offers, erases runs of blanks in one
// sequence and lets the terminal scroll a block of rows that has moved by
// one. It knows nothing of any terminal library or code page: the
// sequences of the terminal come in as `TerminalCodes`, the glyphs of the
// bytes as `Glyphs`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/glyphs.h"
#include "ui/screen.h"

namespace corvane {

// The terminal's control sequences. Rows and columns count from 0 here,
// as terminal descriptions do. A sequence the terminal lacks is empty.
struct TerminalCodes {
    std::function<std::string(int row, int col)> cursorAddress;      // required
    std::function<std::string(int top, int bottom)> scrollRegion;     // homes the cursor
    std::function<std::string(int col)> column;                       // same row
    std::function<std::string(int row)> row;                          // same column
    std::function<std::string(int count)> right;
    std::function<std::string(int count)> left;
    std::function<std::string(int count)> eraseChars;                 // cursor stays
    std::function<std::string(int colour)> foreground;                // 0..colours-1
    std::function<std::string(int colour)> background;
    std::string attributesOff;
    std::string bold;
    std::string blink;
    std::string reverse;
    std::string scrollForward;  // at the bottom of the region: the rows move up
    std::string scrollReverse;  // at the top of the region: the rows move down
    std::string carriageReturn = "\r";
    std::string cursorInvisible;
    std::string cursorNormal;
    int colours = 0;                 // 0 none, 8, 16 or more
    bool eraseKeepsColour = false;   // erasing fills with the background in force
    bool lastColumnWraps = false;    // writing the bottom-right cell would scroll
};

class TerminalPainter {
public:
    TerminalPainter(TerminalCodes codes, Glyphs glyphs);

    // From now on nothing of the terminal is known (after a resize, or
    // after someone else wrote to it): the next paint draws everything.
    void Forget();

    // The bytes that make the terminal show `screen`. `writtenRows` are the
    // rows written since the last paint (bit 0 is row 1): the others are
    // taken to be as painted.
    std::string Paint(const Screen& screen, std::uint32_t writtenRows);

private:
    struct Look {
        std::uint8_t fg = 0xFF;  // 0xFF: not known
        std::uint8_t bg = 0xFF;
        bool operator==(const Look&) const = default;
    };

    Cell& Painted(int row, int col) {
        return painted_[static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 1))];
    }
    bool ScrollBlocks(const Screen& screen, std::uint32_t differ);
    void DrawRow(const Screen& screen, int row);
    void MoveTo(const Screen& screen, int row, int col);
    void SetLook(const Cell& cell);
    void PutGlyph(std::uint8_t ch);

    TerminalCodes codes_;
    Glyphs glyphs_;
    std::array<Cell, Screen::kRows * Screen::kCols> painted_{};
    std::string out_;
    int row_ = 0;  // where the terminal's cursor is; 0 = not known
    int col_ = 0;
    Look look_;
    int cursorShown_ = -1;  // -1 not known
    bool everything_ = true;  // the next paint draws every row
};

}  // namespace corvane
