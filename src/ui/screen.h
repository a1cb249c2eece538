// The 80 x 25 text screen that the program draws on.
//
// Every cell holds a byte of the screen's code page (ui/glyphs.h) and a
// colour attribute. Writing follows the old text-mode PRINT rule: a text
// that does not fit into the rest of the row starts at column 1 of the next
// row, a text longer than a row continues on the next rows, a line end
// moves to column 1 of the next row, byte 29 moves the cursor one column
// left, and nothing ever scrolls. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // 0..15, +16 blinks
    std::uint8_t bg = 0;  // 0..15

    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;
    static constexpr std::uint8_t kCursorLeft = 29;

    Screen();

    // Blanks every cell in the current colours; cursor to (1, 1), hidden.
    void Clear();
    // Moves the output position; every positioning hides the cursor.
    void Locate(int row, int col);
    // Foreground 0..15 (+16 blink) and background 0..15; other numbers are
    // folded into those ranges.
    void SetColour(int fg, int bg);
    void Print(std::string_view text);
    // As Print, but every byte is drawn as its glyph, byte 29 included: for
    // texts that come from the system or a file, never for cursor control.
    void PrintGlyphs(std::string_view text);
    void PrintChar(std::uint8_t ch);
    void PrintGlyph(std::uint8_t ch);
    void NewLine();

    void ShowCursor(int row, int col);
    void ShowCursor();  // at the output position
    void HideCursor() { cursorVisible_ = false; }

    int Row() const { return row_; }
    int Col() const { return col_; }
    bool CursorVisible() const { return cursorVisible_; }
    int Foreground() const { return fg_; }
    int Background() const { return bg_; }

    const Cell& At(int row, int col) const;
    std::uint8_t CharAt(int row, int col) const { return At(row, col).ch; }
    // The 80 bytes of a row.
    std::string RowText(int row) const;
    // The 80 cells of a row (1..25), side by side.
    const Cell* RowCells(int row) const { return &cells_[static_cast<std::size_t>((row - 1) * kCols)]; }

    // The rows written since the last call, one bit a row (bit 0 is row 1),
    // whether or not what was written differs from what stood there; the
    // marks are cleared. Whoever shows the screen compares only these rows.
    std::uint32_t TakeDirtyRows();

    // What the screen shows: cells, output position, cursor and colours
    // (not the marks).
    bool operator==(const Screen& other) const;

private:
    void Put(std::uint8_t ch);
    void PutCell(std::uint8_t ch);
    void PutRun(std::string_view text);

    static constexpr std::uint32_t kAllRows = (1u << kRows) - 1;

    std::array<Cell, kRows * kCols> cells_{};
    std::uint32_t dirtyRows_ = kAllRows;
    int row_ = 1;
    int col_ = 1;
    bool cursorVisible_ = false;
    int fg_ = 7;
    int bg_ = 0;
};

}  // namespace corvane
