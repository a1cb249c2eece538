#include "ui/screen.h"

namespace corvane {

Screen::Screen() { Clear(); }

void Screen::Clear() {
    Cell blank;
    blank.fg = static_cast<std::uint8_t>(fg_);
    blank.bg = static_cast<std::uint8_t>(bg_);
    cells_.fill(blank);
    dirtyRows_ = kAllRows;
    row_ = 1;
    col_ = 1;
    cursorVisible_ = false;
}

void Screen::Locate(int row, int col) {
    if (row < 1) row = 1;
    if (row > kRows) row = kRows;
    if (col < 1) col = 1;
    if (col > kCols) col = kCols;
    row_ = row;
    col_ = col;
    cursorVisible_ = false;
}

void Screen::SetColour(int fg, int bg) {
    fg_ = ((fg % 32) + 32) % 32;
    bg_ = ((bg % 16) + 16) % 16;
}

void Screen::Put(std::uint8_t ch) {
    if (ch == kCursorLeft) {
        if (col_ > 1) {
            --col_;
        } else if (row_ > 1) {
            --row_;
            col_ = kCols;
        }
        return;
    }
    PutCell(ch);
}

void Screen::PutCell(std::uint8_t ch) {
    Cell& cell = cells_[(row_ - 1) * kCols + (col_ - 1)];
    cell.ch = ch;
    cell.fg = static_cast<std::uint8_t>(fg_);
    cell.bg = static_cast<std::uint8_t>(bg_);
    dirtyRows_ |= 1u << (row_ - 1);
    if (col_ < kCols) {
        ++col_;
    } else if (row_ < kRows) {
        ++row_;
        col_ = 1;
    }
    // At the last cell of the screen the position stays put: nothing scrolls.
}

// A text that fits into the rest of the row, as PutCell would write it
// cell by cell.
void Screen::PutRun(std::string_view text) {
    const int count = static_cast<int>(text.size());
    Cell* cell = &cells_[static_cast<std::size_t>((row_ - 1) * kCols + (col_ - 1))];
    const Cell look{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (char c : text) {
        *cell = look;
        cell->ch = static_cast<std::uint8_t>(c);
        ++cell;
    }
    dirtyRows_ |= 1u << (row_ - 1);
    col_ += count - 1;
    if (col_ < kCols) {
        ++col_;
    } else if (row_ < kRows) {
        ++row_;
        col_ = 1;
    }
}

void Screen::Print(std::string_view text) {
    if (text.empty()) return;
    const int rest = kCols - col_ + 1;
    if (col_ > 1 && static_cast<int>(text.size()) > rest) NewLine();
    if (static_cast<int>(text.size()) <= kCols - col_ + 1 && text.find(static_cast<char>(kCursorLeft)) == std::string_view::npos) {
        PutRun(text);
        return;
    }
    for (char c : text) Put(static_cast<std::uint8_t>(c));
}

void Screen::PrintGlyphs(std::string_view text) {
    if (text.empty()) return;
    const int rest = kCols - col_ + 1;
    if (col_ > 1 && static_cast<int>(text.size()) > rest) NewLine();
    if (static_cast<int>(text.size()) <= kCols - col_ + 1) {
        PutRun(text);
        return;
    }
    for (char c : text) PutCell(static_cast<std::uint8_t>(c));
}

void Screen::PrintChar(std::uint8_t ch) { Put(ch); }

void Screen::PrintGlyph(std::uint8_t ch) { PutCell(ch); }

void Screen::NewLine() {
    if (row_ < kRows) ++row_;
    col_ = 1;
}

void Screen::ShowCursor(int row, int col) {
    Locate(row, col);
    cursorVisible_ = true;
}

void Screen::ShowCursor() { cursorVisible_ = true; }

const Cell& Screen::At(int row, int col) const {
    if (row < 1) row = 1;
    if (row > kRows) row = kRows;
    if (col < 1) col = 1;
    if (col > kCols) col = kCols;
    return cells_[(row - 1) * kCols + (col - 1)];
}

std::string Screen::RowText(int row) const {
    std::string out;
    out.reserve(kCols);
    for (int c = 1; c <= kCols; ++c) out.push_back(static_cast<char>(At(row, c).ch));
    return out;
}

std::uint32_t Screen::TakeDirtyRows() {
    const std::uint32_t rows = dirtyRows_;
    dirtyRows_ = 0;
    return rows;
}

bool Screen::operator==(const Screen& other) const {
    return cells_ == other.cells_ && row_ == other.row_ && col_ == other.col_ &&
           cursorVisible_ == other.cursorVisible_ && fg_ == other.fg_ && bg_ == other.bg_;
}

}  // namespace corvane
