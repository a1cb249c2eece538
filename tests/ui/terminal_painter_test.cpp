#include "ui/terminal_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "logic/language/code_page.h"
#include "support/script_console.h"

namespace corvane::test {
namespace {

std::string Csi(int a, char final) { return "\x1B[" + std::to_string(a) + final; }

// The sequences of an ANSI terminal, as a terminal description gives them.
TerminalCodes AnsiCodes() {
    TerminalCodes t;
    t.cursorAddress = [](int r, int c) { return "\x1B[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H"; };
    t.scrollRegion = [](int top, int bottom) {
        return "\x1B[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    };
    t.column = [](int c) { return Csi(c + 1, 'G'); };
    t.row = [](int r) { return Csi(r + 1, 'd'); };
    t.right = [](int n) { return n == 1 ? std::string("\x1B[C") : Csi(n, 'C'); };
    t.left = [](int n) { return n == 1 ? std::string("\b") : Csi(n, 'D'); };
    t.eraseChars = [](int n) { return Csi(n, 'X'); };
    t.foreground = [](int c) { return c < 8 ? Csi(30 + c, 'm') : Csi(90 + c - 8, 'm'); };
    t.background = [](int c) { return c < 8 ? Csi(40 + c, 'm') : Csi(100 + c - 8, 'm'); };
    t.attributesOff = "\x1B[m";
    t.bold = "\x1B[1m";
    t.blink = "\x1B[5m";
    t.reverse = "\x1B[7m";
    t.scrollForward = "\n";
    t.scrollReverse = "\x1BM";
    t.cursorInvisible = "\x1B[?25l";
    t.cursorNormal = "\x1B[?25h";
    t.colours = 16;
    t.eraseKeepsColour = true;
    return t;
}

// A small ANSI terminal: what the bytes a painter sends leave on the screen.
class Terminal {
public:
    struct Cell {
        char32_t glyph = U'?';  // unknown until written
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        bool operator==(const Cell&) const = default;
    };

    explicit Terminal(bool eraseKeepsColour) : eraseKeepsColour_(eraseKeepsColour) {}

    void Feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = Escape(bytes, i + 1);
            } else if (b == '\r') {
                col_ = 0;
                wrapPending_ = false;
                ++i;
            } else if (b == '\b') {
                if (col_ > 0) --col_;
                wrapPending_ = false;
                ++i;
            } else if (b == '\n') {
                if (row_ == bottom_) {
                    Scroll(top_, bottom_, true);
                } else if (row_ < 24) {
                    ++row_;
                }
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "control byte " << int(b);
                char32_t cp = b;
                int extra = 0;
                if (b >= 0xE0) {
                    cp = b & 0x0F;
                    extra = 2;
                } else if (b >= 0xC0) {
                    cp = b & 0x1F;
                    extra = 1;
                }
                for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                i += 1 + extra;
                Put(cp);
            }
        }
    }

    const Cell& At(int row, int col) const { return cells_[static_cast<std::size_t>(row * 80 + col)]; }
    int Row() const { return row_; }
    int Col() const { return col_; }
    bool CursorVisible() const { return cursorVisible_; }

private:
    void Put(char32_t cp) {
        if (wrapPending_) {
            wrapPending_ = false;
            col_ = 0;
            if (row_ == bottom_) Scroll(top_, bottom_, true); else if (row_ < 24) ++row_;
        }
        Cell& cell = cells_[static_cast<std::size_t>(row_ * 80 + col_)];
        cell = pen_;
        cell.glyph = cp;
        if (col_ == 79) wrapPending_ = true; else ++col_;
    }

    Cell Blank() const {
        Cell blank;
        blank.glyph = U' ';
        blank.bg = eraseKeepsColour_ ? pen_.bg : -1;
        return blank;
    }

    void Scroll(int top, int bottom, bool up) {
        if (up) {
            for (int r = top; r < bottom; ++r) for (int c = 0; c < 80; ++c) cells_[r * 80 + c] = cells_[(r + 1) * 80 + c];
            for (int c = 0; c < 80; ++c) cells_[bottom * 80 + c] = Blank();
        } else {
            for (int r = bottom; r > top; --r) for (int c = 0; c < 80; ++c) cells_[r * 80 + c] = cells_[(r - 1) * 80 + c];
            for (int c = 0; c < 80; ++c) cells_[top * 80 + c] = Blank();
        }
    }

    std::size_t Escape(const std::string& s, std::size_t i) {
        wrapPending_ = false;
        if (s[i] == 'M') {
            if (row_ == top_) Scroll(top_, bottom_, false); else if (row_ > 0) --row_;
            return i + 1;
        }
        EXPECT_EQ(s[i], '[');
        ++i;
        bool privateMode = false;
        if (s[i] == '?') {
            privateMode = true;
            ++i;
        }
        std::vector<int> params;
        int value = -1;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
            if (s[i] == ';') {
                params.push_back(value < 0 ? 0 : value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value * 10) + (s[i] - '0');
            }
            ++i;
        }
        if (value >= 0 || !params.empty()) params.push_back(value < 0 ? 0 : value);
        const char final = s[i];
        auto p = [&params](std::size_t k, int dflt) { return k < params.size() && params[k] > 0 ? params[k] : dflt; };
        switch (final) {
            case 'H': row_ = p(0, 1) - 1; col_ = p(1, 1) - 1; break;
            case 'G': col_ = p(0, 1) - 1; break;
            case 'd': row_ = p(0, 1) - 1; break;
            case 'C': col_ = std::min(79, col_ + p(0, 1)); break;
            case 'D': col_ = std::max(0, col_ - p(0, 1)); break;
            case 'r': top_ = p(0, 1) - 1; bottom_ = p(1, 25) - 1; row_ = 0; col_ = 0; break;
            case 'X':
                for (int k = 0; k < p(0, 1) && col_ + k < 80; ++k) cells_[row_ * 80 + col_ + k] = Blank();
                break;
            case 'h': case 'l':
                EXPECT_TRUE(privateMode);
                cursorVisible_ = final == 'h';
                break;
            case 'm':
                if (params.empty()) params.push_back(0);
                for (int a : params) {
                    if (a == 0) pen_ = Cell{};
                    else if (a == 1) pen_.bold = true;
                    else if (a == 5) pen_.blink = true;
                    else if (a == 7) pen_.reverse = true;
                    else if (a >= 30 && a <= 37) pen_.fg = a - 30;
                    else if (a >= 40 && a <= 47) pen_.bg = a - 40;
                    else if (a >= 90 && a <= 97) pen_.fg = a - 90 + 8;
                    else if (a >= 100 && a <= 107) pen_.bg = a - 100 + 8;
                    else ADD_FAILURE() << "SGR " << a;
                }
                break;
            default: ADD_FAILURE() << "sequence ending in " << final;
        }
        return i + 1;
    }

    bool eraseKeepsColour_;
    std::array<Cell, 25 * 80> cells_{};
    Cell pen_{};
    int row_ = 0;
    int col_ = 0;
    int top_ = 0;
    int bottom_ = 24;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
};

int Ansi(int colour) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[colour & 7] + (colour & 8);
}

// The terminal shows every cell of the model in its glyph and colours (as
// far as the terminal has colours), and the cursor as the model has it.
void ExpectShows(const Terminal& t, const Screen& s, int colours, const std::string& when) {
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const Cell& m = s.At(r, c);
            const Terminal::Cell& shown = t.At(r - 1, c - 1);
            const int fg = m.fg & 15;
            const int bg = m.bg & 15;
            Terminal::Cell want;
            want.glyph = Cp437ToUnicode(m.ch);
            want.blink = (m.fg & 16) != 0;
            if (colours >= 16) {
                want.fg = Ansi(fg);
                want.bg = Ansi(bg);
            } else if (colours >= 8) {
                want.fg = Ansi(fg & 7);
                want.bg = Ansi(bg & 7);
                want.bold = fg >= 8;
            } else {
                want.bold = fg >= 8;
                want.reverse = bg != 0;
            }
            // A blank shows only its background (and reverse video); what
            // its foreground would be cannot be seen.
            const bool same = want.glyph == U' ' ? shown.glyph == U' ' && shown.bg == want.bg && shown.reverse == want.reverse
                                                 : shown == want;
            if (!same) {
                ADD_FAILURE() << when << ": cell (" << r << ", " << c << ") shows U+" << std::hex
                              << static_cast<unsigned>(shown.glyph) << std::dec << " fg " << shown.fg << " bg "
                              << shown.bg << ", wanted U+" << std::hex << static_cast<unsigned>(want.glyph)
                              << std::dec << " fg " << want.fg << " bg " << want.bg;
                return;
            }
        }
    }
    EXPECT_EQ(t.CursorVisible(), s.CursorVisible()) << when;
    if (s.CursorVisible()) {
        EXPECT_EQ(t.Row(), s.Row() - 1) << when;
        EXPECT_EQ(t.Col(), s.Col() - 1) << when;
    }
}

struct Variant {
    const char* name;
    TerminalCodes codes;
};

std::vector<Variant> Variants() {
    std::vector<Variant> v;
    v.push_back({"sixteen colours, scrolling and erasing", AnsiCodes()});
    TerminalCodes plain = AnsiCodes();
    plain.scrollRegion = nullptr;
    plain.eraseChars = nullptr;
    plain.column = nullptr;
    plain.row = nullptr;
    plain.colours = 8;
    v.push_back({"eight colours, no scrolling region, no erasing", plain});
    TerminalCodes noBce = AnsiCodes();
    noBce.eraseKeepsColour = false;
    v.push_back({"erasing without the colour", noBce});
    TerminalCodes mono = AnsiCodes();
    mono.colours = 0;
    mono.foreground = nullptr;
    mono.background = nullptr;
    v.push_back({"no colours", mono});
    return v;
}

// A proof window of ten rows over a list of lines, as the program draws it.
void DrawWindow(Screen& s, const std::vector<std::string>& lines, int top, int fg, int bg) {
    s.SetColour(fg, bg);
    for (int r = 0; r < 10; ++r) {
        s.Locate(2 + r, 1);
        std::string text = "\xBA" + std::to_string(top + r) + " " + lines[static_cast<std::size_t>(top + r) % lines.size()];
        text.resize(58, ' ');
        text += "\xBA rest";
        text.resize(79, ' ');
        text += "\xBA";
        s.PrintGlyphs(text);
    }
}

TEST(TerminalPainter, TheTerminalShowsTheModelAfterEveryPaint) {
    for (const Variant& variant : Variants()) {
        std::mt19937 random(20261220);
        TerminalPainter painter(variant.codes, Cp437Glyphs());
        Terminal terminal(variant.codes.eraseKeepsColour);
        Screen s;
        std::vector<std::string> lines;
        for (int k = 0; k < 40; ++k) lines.push_back(std::string(random() % 50, static_cast<char>("pq(~\x1A \xE0"[random() % 7])));
        int top = 1;
        for (int step = 0; step < 400; ++step) {
            const unsigned what = random() % 10;
            if (what < 3) {
                top = std::max(1, top + (random() % 2 == 0 ? 1 : -1));  // the window moves by a line
                DrawWindow(s, lines, top, 0, 7);
            } else if (what < 7) {
                s.SetColour(static_cast<int>(random() % 32), static_cast<int>(random() % 16));
                s.Locate(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
                const std::string pieces[] = {"p", "Enter axiom: ", std::string(30, ' '), "\xFE\xFE\xFE", "\xC9\xCD\xBB",
                                              std::string(90, 'x')};
                s.PrintGlyphs(pieces[random() % 6]);
            } else if (what < 9) {
                if (random() % 2 == 0) {
                    s.ShowCursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
                } else {
                    s.HideCursor();
                }
            } else if (random() % 4 == 0) {
                painter.Forget();
            } else {
                s.SetColour(7, 0);
                s.Clear();
            }
            terminal.Feed(painter.Paint(s, s.TakeDirtyRows()));
            ExpectShows(terminal, s, variant.codes.colours, std::string(variant.name) + ", step " + std::to_string(step));
            if (HasFailure()) return;
        }
    }
}

// A screen painted once, then changed by `change`: the bytes sent for it.
std::string BytesFor(void (*setup)(Screen&), void (*change)(Screen&)) {
    TerminalPainter painter(AnsiCodes(), Cp437Glyphs());
    Screen s;
    setup(s);
    painter.Paint(s, s.TakeDirtyRows());
    change(s);
    return painter.Paint(s, s.TakeDirtyRows());
}

TEST(TerminalPainter, SendsOnlyWhatChanged) {
    struct Case {
        const char* name;
        void (*setup)(Screen&);
        void (*change)(Screen&);
        std::string bytes;
    };
    auto prompt = [](Screen& s) {
        s.SetColour(7, 0);
        s.Locate(15, 1);
        s.Print("Enter axiom: \xFE\xFE\xFE");
        s.ShowCursor(15, 14);
    };
    const Case cases[] = {
        {"nothing", prompt, [](Screen&) {}, ""},
        {"a row rewritten as it was", prompt, [](Screen& s) { s.Locate(15, 1); s.Print("Enter axiom: "); s.ShowCursor(15, 14); }, ""},
        {"a typed character in the colours in force", prompt,
         [](Screen& s) { s.Locate(15, 14); s.Print("p"); s.ShowCursor(15, 15); }, "p"},
        {"a character in another foreground", prompt,
         [](Screen& s) { s.Locate(15, 14); s.SetColour(12, 0); s.Print("p"); s.ShowCursor(15, 15); }, "\x1B[91mp"},
        {"the cursor two cells on, over cells as they were",
         [](Screen& s) { s.Locate(15, 1); s.Print("Enter axiom: "); s.ShowCursor(15, 1); },
         [](Screen& s) { s.ShowCursor(15, 3); }, "En"},
        {"the cursor one cell on, over a glyph", prompt, [](Screen& s) { s.ShowCursor(15, 15); }, "\x1B[C"},
        {"the cursor to the start of its row", prompt, [](Screen& s) { s.ShowCursor(15, 1); }, "\r"},
        {"the cursor to another row, same column", prompt, [](Screen& s) { s.ShowCursor(3, 14); }, "\x1B[3d"},
        {"the cursor hidden", prompt, [](Screen& s) { s.HideCursor(); }, "\x1B[?25l"},
    };
    for (const Case& c : cases) EXPECT_EQ(BytesFor(c.setup, c.change), c.bytes) << c.name;
}

// The painter knows no code page: a cell is sent as the glyph the table it
// was given has for its byte, also where it writes cells again to move.
TEST(TerminalPainter, SendsTheGlyphsItIsGiven) {
    Glyphs marked = Cp437Glyphs();
    marked.utf8['p'] = "\xC3\xBE";       // þ
    marked.utf8[0xCD] = "=";             // a plain edge
    TerminalPainter painter(AnsiCodes(), marked);
    Screen s;
    s.SetColour(7, 0);
    s.Locate(15, 1);
    s.PrintGlyphs("p\xCDq");
    s.ShowCursor(15, 1);
    const std::string first = painter.Paint(s, s.TakeDirtyRows());
    EXPECT_NE(first.find("\xC3\xBE=q"), std::string::npos);
    EXPECT_EQ(first.find('p'), std::string::npos);
    s.ShowCursor(15, 3);
    EXPECT_EQ(painter.Paint(s, s.TakeDirtyRows()), "\xC3\xBE=");
}

TEST(TerminalPainter, AWindowMovedByALineIsScrolledByTheTerminal) {
    std::vector<std::string> lines;
    for (int k = 0; k < 30; ++k) lines.push_back("(p\x1A(q\x1Ap))");
    TerminalPainter painter(AnsiCodes(), Cp437Glyphs());
    Terminal terminal(true);
    Screen s;
    DrawWindow(s, lines, 1, 0, 7);
    terminal.Feed(painter.Paint(s, s.TakeDirtyRows()));
    for (const int top : {2, 3, 2}) {
        DrawWindow(s, lines, top, 0, 7);
        const std::string bytes = painter.Paint(s, s.TakeDirtyRows());
        terminal.Feed(bytes);
        ExpectShows(terminal, s, 16, "top " + std::to_string(top));
        EXPECT_NE(bytes.find("\x1B[2;11r"), std::string::npos) << "top " << top;
        // The region, one scroll, the region back, and one row of text.
        EXPECT_LT(bytes.size(), 100u) << "top " << top;
    }
}

}  // namespace
}  // namespace corvane::test
