#include "ui/terminal_painter.h"

#include <algorithm>
#include <cstring>
#include <utility>


namespace corvane {

namespace {

static_assert(sizeof(Cell) == 3, "rows are compared as bytes");

// A cell no model ever holds: what the painter takes a cell it does not
// know to show.
constexpr Cell kUnknownCell{0, 0xFF, 0xFF};

bool SameCells(const Cell* a, const Cell* b) {
    return std::memcmp(a, b, sizeof(Cell) * Screen::kCols) == 0;
}

// Text-mode colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, +8 bright) as ANSI colour numbers.
int AnsiColour(int colour) {
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(colour & 7)] + (colour & 8);
}

// What the terminal is set to for a look: its colours (-1 none) and the
// attributes that stand in for what it cannot show.
struct TerminalLook {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

TerminalLook LookFor(int fg, int bg, int colours) {
    TerminalLook look;
    look.blink = (fg & 16) != 0;
    fg &= 15;
    bg &= 15;
    if (colours >= 16) {
        look.fg = AnsiColour(fg);
        look.bg = AnsiColour(bg);
    } else if (colours >= 8) {
        look.fg = AnsiColour(fg & 7);
        look.bg = AnsiColour(bg & 7);
        look.bold = fg >= 8;  // bright foregrounds the way 8-colour terminals can
    } else {
        look.bold = fg >= 8;
        look.reverse = bg != 0;
    }
    return look;
}

}  // namespace

TerminalPainter::TerminalPainter(TerminalCodes codes, Glyphs glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
    Forget();
}

void TerminalPainter::Forget() {
    painted_.fill(kUnknownCell);
    row_ = 0;
    col_ = 0;
    look_ = Look{};
    cursorShown_ = -1;
    everything_ = true;
}

void TerminalPainter::SetLook(const Cell& cell) {
    const Look wanted{static_cast<std::uint8_t>(cell.fg & 31), static_cast<std::uint8_t>(cell.bg & 15)};
    if (look_ == wanted) return;
    const TerminalLook to = LookFor(wanted.fg, wanted.bg, codes_.colours);
    TerminalLook from;
    bool reset = look_.fg == 0xFF;
    if (!reset) {
        from = LookFor(look_.fg, look_.bg, codes_.colours);
        reset = (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
    }
    if (reset) {
        out_ += codes_.attributesOff;
        from = TerminalLook{};
        from.fg = from.bg = -2;  // whatever the terminal's own colours are
    }
    if (to.bold && !from.bold) out_ += codes_.bold;
    if (to.blink && !from.blink) out_ += codes_.blink;
    if (to.reverse && !from.reverse) out_ += codes_.reverse;
    if (to.fg >= 0 && to.fg != from.fg && codes_.foreground) out_ += codes_.foreground(to.fg);
    if (to.bg >= 0 && to.bg != from.bg && codes_.background) out_ += codes_.background(to.bg);
    look_ = wanted;
}

void TerminalPainter::PutGlyph(std::uint8_t ch) { out_ += glyphs_.utf8[ch]; }

// The cheapest way there: an absolute address, a move within the row or
// the column, a carriage return, or writing again the few cells in
// between when they show already what they would show.
void TerminalPainter::MoveTo(const Screen& screen, int row, int col) {
    if (row_ == row && col_ == col) return;
    std::string best;
    auto consider = [&best](std::string move) {
        if (!move.empty() && (best.empty() || move.size() < best.size())) best = std::move(move);
    };
    if (row_ == row && col_ != 0) {
        if (col == 1) consider(codes_.carriageReturn);
        if (codes_.column) consider(codes_.column(col - 1));
        if (col > col_) {
            if (codes_.right) consider(codes_.right(col - col_));
            if (col - col_ <= 4) {
                std::string again;
                bool same = true;
                for (int c = col_; c < col && same; ++c) {
                    const Cell& cell = screen.At(row, c);
                    same = cell == Painted(row, c) &&
                           look_ == Look{static_cast<std::uint8_t>(cell.fg & 31), static_cast<std::uint8_t>(cell.bg & 15)};
                    if (same) again += glyphs_.utf8[cell.ch];
                }
                if (same) consider(std::move(again));
            }
        } else if (codes_.left) {
            consider(codes_.left(col_ - col));
        }
    } else if (col_ == col && row_ != 0 && codes_.row) {
        consider(codes_.row(row - 1));
    }
    // An absolute address takes at least six bytes.
    if (best.empty() || best.size() > 5) consider(codes_.cursorAddress(row - 1, col - 1));
    out_ += best;
    row_ = row;
    col_ = col;
}

// Blocks of three or more changed rows that show what the terminal shows one
// row further down or up (a window of lines moving by one) are scrolled
// by the terminal; only the row that comes in is left to draw.
bool TerminalPainter::ScrollBlocks(const Screen& screen, std::uint32_t differ) {
    if (!codes_.scrollRegion || codes_.scrollForward.empty() || codes_.scrollReverse.empty()) return false;
    auto painted = [this](int row) { return &Painted(row, 1); };
    bool scrolled = false;
    int row = 1;
    while (row <= Screen::kRows) {
        if ((differ & (1u << (row - 1))) == 0) {
            ++row;
            continue;
        }
        const int top = row;
        while (row <= Screen::kRows && (differ & (1u << (row - 1))) != 0) ++row;
        const int bottom = row - 1;
        if (bottom - top < 2) continue;
        bool up = true;
        bool down = true;
        for (int r = top; r < bottom && (up || down); ++r) {
            up = up && SameCells(screen.RowCells(r), painted(r + 1));
            down = down && SameCells(screen.RowCells(r + 1), painted(r));
        }
        if (!up && !down) continue;
        out_ += codes_.scrollRegion(top - 1, bottom - 1);
        const std::size_t moved = sizeof(Cell) * Screen::kCols * static_cast<std::size_t>(bottom - top);
        if (up) {
            out_ += codes_.cursorAddress(bottom - 1, 0);
            out_ += codes_.scrollForward;
            std::memmove(painted(top), painted(top + 1), moved);
        } else {
            out_ += codes_.cursorAddress(top - 1, 0);
            out_ += codes_.scrollReverse;
            std::memmove(painted(top + 1), painted(top), moved);
        }
        out_ += codes_.scrollRegion(0, Screen::kRows - 1);
        const int incoming = up ? bottom : top;
        std::fill(painted(incoming), painted(incoming) + Screen::kCols, kUnknownCell);
        row_ = 0;
        col_ = 0;
        scrolled = true;
    }
    return scrolled;
}

void TerminalPainter::DrawRow(const Screen& screen, int row) {
    const Cell* model = screen.RowCells(row);
    int col = 1;
    while (col <= Screen::kCols) {
        const Cell& cell = model[col - 1];
        if (cell == Painted(row, col)) {
            ++col;
            continue;
        }
        if (codes_.lastColumnWraps && row == Screen::kRows && col == Screen::kCols) {
            // Writing there would scroll the whole terminal: left as it is.
            Painted(row, col) = cell;
            break;
        }
        MoveTo(screen, row, col);
        SetLook(cell);
        // Erased cells take the background in force, but not reverse video,
        // which stands in for a background only where there are no colours.
        if (cell.ch == ' ' && codes_.eraseChars && codes_.eraseKeepsColour && codes_.colours > 0) {
            int run = 1;
            while (col + run <= Screen::kCols && model[col + run - 1] == cell) ++run;
            std::string erase = codes_.eraseChars(run);
            // Worth it when it saves more than the move that follows costs.
            if (!erase.empty() && erase.size() + 4 < static_cast<std::size_t>(run)) {
                out_ += erase;
                std::fill(&Painted(row, col), &Painted(row, col) + run, cell);
                col += run;  // the cursor stays where the erasing began
                continue;
            }
        }
        PutGlyph(cell.ch);
        Painted(row, col) = cell;
        if (col == Screen::kCols) {
            row_ = 0;  // the cursor waits at the margin: where it goes next is the terminal's affair
            col_ = 0;
        } else {
            col_ = col + 1;
        }
        ++col;
    }
}

std::string TerminalPainter::Paint(const Screen& screen, std::uint32_t writtenRows) {
    out_.clear();
    if (everything_) writtenRows = (1u << Screen::kRows) - 1;
    everything_ = false;
    std::uint32_t differ = 0;
    for (int row = 1; row <= Screen::kRows; ++row) {
        const std::uint32_t bit = 1u << (row - 1);
        if ((writtenRows & bit) != 0 && !SameCells(screen.RowCells(row), &Painted(row, 1))) differ |= bit;
    }
    const bool scrolled = differ != 0 && ScrollBlocks(screen, differ);
    for (int row = 1; row <= Screen::kRows; ++row) {
        if ((differ & (1u << (row - 1))) == 0) continue;
        if (scrolled && SameCells(screen.RowCells(row), &Painted(row, 1))) continue;  // scrolled into place
        DrawRow(screen, row);
    }
    if (screen.CursorVisible()) {
        MoveTo(screen, screen.Row(), screen.Col());
        if (cursorShown_ != 1) out_ += codes_.cursorNormal;
        cursorShown_ = 1;
    } else {
        if (cursorShown_ != 0) out_ += codes_.cursorInvisible;
        cursorShown_ = 0;
    }
    return out_;
}

}  // namespace corvane
