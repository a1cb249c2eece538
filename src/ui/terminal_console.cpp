#include "ui/terminal_console.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

// Last: curses defines function-like macros (move, clear, erase, timeout)
// that must not meet the standard headers.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "ui/cp437.h"

namespace corvane {

namespace {

constexpr int kPollMs = 10;        // how long a poll waits for a key
constexpr int kEscDelayMs = 25;    // how long an Esc waits for the rest of a sequence
constexpr int kSleepStepMs = 50;   // a pause sleeps in steps this long
constexpr int kSequenceWaitMs = 5; // between the bytes of an undecoded sequence

// Scan codes of the extended keys.
enum Scan : int {
    kF1 = 59,  // F1..F10 are 59..68
    kShiftF1 = 84,
    kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
    kEnd = 79, kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83,
    kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
    kCtrlHome = 119, kCtrlPgUp = 132,
};

std::string Extended(int scan) {
    std::string key(1, '\0');
    key.push_back(static_cast<char>(scan));
    return key;
}

std::string Ordinary(int code) { return std::string(1, static_cast<char>(code)); }

// The scan code of a letter key, for Alt+letter.
int LetterScan(int c) {
    static constexpr std::array<int, 26> kScans = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
    };
    if (c >= 'a' && c <= 'z') return kScans[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kScans[c - 'A'];
    return 0;
}

// Escape sequences of the common terminals, for keys that arrive without the
// terminal description naming them (the text after the Esc).
const std::map<std::string_view, int>& RawSequences() {
    static const std::map<std::string_view, int> table = {
        {"[A", kUp},          {"[B", kDown},          {"[C", kRight},        {"[D", kLeft},
        {"[H", kHome},        {"[F", kEnd},           {"OA", kUp},           {"OB", kDown},
        {"OC", kRight},       {"OD", kLeft},          {"OH", kHome},         {"OF", kEnd},
        {"[1~", kHome},       {"[2~", kInsert},       {"[3~", kDelete},      {"[4~", kEnd},
        {"[5~", kPgUp},       {"[6~", kPgDn},         {"[7~", kHome},        {"[8~", kEnd},
        {"OP", kF1},          {"OQ", kF1 + 1},        {"OR", kF1 + 2},       {"OS", kF1 + 3},
        {"[11~", kF1},        {"[12~", kF1 + 1},      {"[13~", kF1 + 2},     {"[14~", kF1 + 3},
        {"[15~", kF1 + 4},    {"[17~", kF1 + 5},      {"[18~", kF1 + 6},     {"[19~", kF1 + 7},
        {"[20~", kF1 + 8},    {"[21~", kF1 + 9},      {"[1;2P", kShiftF1},
        {"[1;5D", kCtrlLeft}, {"[1;5C", kCtrlRight},  {"[1;5H", kCtrlHome},  {"[1;5F", kCtrlEnd},
        {"[5;5~", kCtrlPgUp}, {"[6;5~", kCtrlPgDn},
        // rxvt
        {"Od", kCtrlLeft},    {"Oc", kCtrlRight},     {"[7^", kCtrlHome},    {"[8^", kCtrlEnd},
        {"[5^", kCtrlPgUp},   {"[6^", kCtrlPgDn},
    };
    return table;
}

// Text-mode colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, +8 bright) as ANSI colour numbers.
int AnsiColour(int colour) {
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[colour & 7] + (colour & 8);
}

bool IsUtf8Codeset() {
    std::string codeset = nl_langinfo(CODESET);
    for (char& c : codeset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return codeset == "UTF-8" || codeset == "UTF8";
}

volatile std::sig_atomic_t gSignal = 0;

void NoteTerminationSignal(int signal) { gSignal = signal; }

constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGHUP, SIGINT};

TerminalConsole* gActive = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;

void RestoreActive() {
    if (gActive != nullptr) gActive->Restore();
}

[[noreturn]] void RestoreAndTerminate() {
    RestoreActive();
    if (gPreviousTerminate != nullptr) gPreviousTerminate();
    std::abort();
}

// One unit of input: a character, or one of the key codes of ncurses.
struct Input {
    bool isKeyCode;
    int value;
};

using SavedHandlers = std::array<struct sigaction, kTerminationSignals.size()>;

void InstallSignalHandlers(SavedHandlers& previous) {
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait is cut short by the signal
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        sigaction(kTerminationSignals[i], &action, &previous[i]);
    }
}

void RestoreSignalHandlers(const SavedHandlers& previous) {
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        sigaction(kTerminationSignals[i], &previous[i], nullptr);
    }
}

void CheckSignal() {
    if (gSignal != 0) throw TerminalSignal{gSignal};
}

// Makes sure that no tty feature takes a key before the program sees it:
// raw() leaves flow control (Ctrl+S, Ctrl+Q) and the extended input
// functions (Ctrl+O discard, Ctrl+V literal next) on with some systems, and
// Enter must stay 13 and Ctrl+J 10.
void ClearRemainingTtyFeatures() {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
    const tcflag_t iflagOff = IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP;
    const tcflag_t lflagOff = IEXTEN | ISIG | ICANON | ECHO;
    if ((mode.c_iflag & iflagOff) == 0 && (mode.c_lflag & lflagOff) == 0) return;
    mode.c_iflag &= ~iflagOff;
    mode.c_lflag &= ~lflagOff;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) def_prog_mode();
}

// The codes that ncurses gives the Ctrl variants of the cursor keys, which
// terminal descriptions name only as extended capabilities.
std::map<int, int> FindExtendedKeys() {
    static constexpr struct {
        const char* capability;
        int scan;
    } kKeys[] = {
        {"kLFT5", kCtrlLeft}, {"kRIT5", kCtrlRight}, {"kHOM5", kCtrlHome},
        {"kEND5", kCtrlEnd},  {"kPRV5", kCtrlPgUp},  {"kNXT5", kCtrlPgDn},
    };
    std::map<int, int> found;
    for (const auto& key : kKeys) {
        const char* sequence = tigetstr(key.capability);
        if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
        const int code = key_defined(sequence);
        if (code > 0) found[code] = key.scan;
    }
    if (found.size() < std::size(kKeys)) {
        // ncurses may know a key by its name without the string at hand.
        for (int code = KEY_MAX + 1; code < KEY_MAX + 1024; ++code) {
            const char* name = keyname(code);
            if (name == nullptr) continue;
            for (const auto& key : kKeys) {
                if (std::strcmp(name, key.capability) == 0) found.emplace(code, key.scan);
            }
        }
    }
    return found;
}

}  // namespace

// Everything the console knows about the terminal it has taken over.
class TerminalConsole::State {
public:
    explicit State(const Screen& screen) : screen_(screen) {}

    void Open();
    void Restore();
    void CloseScreen();

    std::string PollKey();
    void Pause(int seconds);

private:
    void Paint();
    void DrawCell(int row, int col, const Cell& cell);
    short Pair(int fg, int bg);
    void ShowCursor(bool visible);
    void CheckSize();

    std::optional<Input> Read(int waitMs);
    std::string Decode(const Input& input);
    std::string DecodeKeyCode(int code);
    std::string DecodeAfterEsc();
    std::string DecodeSequence(char introducer);

    const Screen& screen_;
    SCREEN* terminal_ = nullptr;
    bool active_ = false;
    SavedHandlers previousHandlers_{};

    bool colours_ = false;
    bool sixteenColours_ = false;
    int pairLimit_ = 0;
    int nextPair_ = 1;
    std::array<short, 256> pairs_{};  // by fg * 16 + bg; 0 = none yet

    std::map<int, int> extendedKeys_;  // ncurses extended key code -> scan code
    std::deque<Input> pending_;        // input read ahead and given back

    std::array<Cell, Screen::kRows * Screen::kCols> painted_{};
    bool repaintAll_ = true;
    int cursorShown_ = -1;  // as last told to the terminal; -1 unknown
    int paintedCursorRow_ = 0;
    int paintedCursorCol_ = 0;
    bool tooSmall_ = false;
    bool pausesOff_ = false;
};

void TerminalConsole::State::Open() {
    std::setlocale(LC_ALL, "");
    if (!IsUtf8Codeset()) std::setlocale(LC_ALL, "C.UTF-8");

    // Ours before ncurses starts, so that it leaves these signals alone.
    InstallSignalHandlers(previousHandlers_);

    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) {
        RestoreSignalHandlers(previousHandlers_);
        throw std::runtime_error("cannot use this terminal (is TERM set?)");
    }
    active_ = true;

    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscDelayMs);
    ClearRemainingTtyFeatures();

    if (has_colors()) {
        start_color();
        colours_ = true;
        sixteenColours_ = COLORS >= 16;
        pairLimit_ = COLOR_PAIRS < 32767 ? COLOR_PAIRS : 32767;
    }
    ShowCursor(false);

    extendedKeys_ = FindExtendedKeys();
    const char* pause = std::getenv("CORVANE_PAUSE");
    pausesOff_ = pause != nullptr && std::string_view(pause) == "0";

    CheckSize();
}

void TerminalConsole::State::Restore() {
    if (!active_) return;
    active_ = false;
    curs_set(1);
    endwin();
    std::fflush(stdout);
    RestoreSignalHandlers(previousHandlers_);
}

void TerminalConsole::State::CloseScreen() {
    if (terminal_ == nullptr) return;
    delscreen(terminal_);
    terminal_ = nullptr;
}

void TerminalConsole::State::CheckSize() {
    tooSmall_ = LINES < Screen::kRows || COLS < Screen::kCols;
    clear();  // the next refresh starts from a blank terminal
    if (tooSmall_) {
        ShowCursor(false);
        mvprintw(0, 0, "Corvane needs a terminal of at least %d x %d;", Screen::kCols,
                 Screen::kRows);
        mvprintw(1, 0, "this one is %dx%d.", COLS, LINES);
        refresh();
    } else {
        repaintAll_ = true;
        cursorShown_ = -1;
    }
}

void TerminalConsole::State::ShowCursor(bool visible) {
    const int wanted = visible ? 1 : 0;
    if (cursorShown_ == wanted) return;
    curs_set(wanted);
    cursorShown_ = wanted;
}

short TerminalConsole::State::Pair(int fg, int bg) {
    const int key = fg * 16 + bg;
    if (pairs_[key] != 0) return pairs_[key];
    if (nextPair_ >= pairLimit_) return 0;  // out of pairs: the terminal's default
    const short pair = static_cast<short>(nextPair_++);
    init_pair(pair, static_cast<short>(AnsiColour(fg)), static_cast<short>(AnsiColour(bg)));
    pairs_[key] = pair;
    return pair;
}

void TerminalConsole::State::DrawCell(int row, int col, const Cell& cell) {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 15;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (!colours_) {
        if (bg != 0) attrs |= A_REVERSE;
        if (fg >= 8) attrs |= A_BOLD;
    } else if (sixteenColours_) {
        pair = Pair(fg, bg);
    } else {
        if (fg >= 8) attrs |= A_BOLD;  // bright foregrounds the way 8-colour terminals can
        pair = Pair(fg & 7, bg & 7);
    }
    if ((cell.fg & 16) != 0) attrs |= A_BLINK;
    const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, glyph, attrs, pair, nullptr);
    // At the bottom-right cell ncurses reports that the cursor cannot move
    // on, but the cell is drawn all the same.
    mvadd_wch(row - 1, col - 1, &cc);
}

void TerminalConsole::State::Paint() {
    if (!active_ || tooSmall_) return;
    bool changed = repaintAll_;
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= Screen::kCols; ++col) {
            const Cell& cell = screen_.At(row, col);
            Cell& old = painted_[(row - 1) * Screen::kCols + (col - 1)];
            if (!repaintAll_ && cell == old) continue;
            DrawCell(row, col, cell);
            old = cell;
            changed = true;
        }
    }
    repaintAll_ = false;
    const int cursorRow = screen_.Row();
    const int cursorCol = screen_.Col();
    const bool cursorVisible = screen_.CursorVisible();
    if (!changed && cursorRow == paintedCursorRow_ && cursorCol == paintedCursorCol_ &&
        (cursorVisible ? 1 : 0) == cursorShown_) {
        return;  // the terminal shows the model already
    }
    move(cursorRow - 1, cursorCol - 1);
    ShowCursor(cursorVisible);
    refresh();
    paintedCursorRow_ = cursorRow;
    paintedCursorCol_ = cursorCol;
}

std::optional<Input> TerminalConsole::State::Read(int waitMs) {
    if (!pending_.empty()) {
        const Input input = pending_.front();
        pending_.pop_front();
        return input;
    }
    timeout(waitMs);
    wint_t ch = 0;
    const int rc = get_wch(&ch);
    if (rc == ERR) return std::nullopt;
    return Input{rc == KEY_CODE_YES, static_cast<int>(ch)};
}

std::string TerminalConsole::State::PollKey() {
    CheckSignal();
    if (!active_) {
        // The terminal has been given back; reading now would take it over
        // again. A poll still takes its time, so that a loop does not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return {};
    }
    Paint();
    const std::optional<Input> input = Read(kPollMs);
    CheckSignal();
    if (!input) return {};
    std::string key = Decode(*input);
    // Nothing that is typed while the image does not fit gets through.
    if (tooSmall_) return {};
    return key;
}

void TerminalConsole::State::Pause(int seconds) {
    CheckSignal();
    Paint();
    if (pausesOff_ || seconds <= 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            left, std::chrono::milliseconds(kSleepStepMs)));
        CheckSignal();
    }
}

std::string TerminalConsole::State::Decode(const Input& input) {
    if (input.isKeyCode) return DecodeKeyCode(input.value);
    const int c = input.value;
    if (c == 27) return DecodeAfterEsc();
    if (c == 127 || c == 8) return Ordinary(8);
    if (c >= 1 && c <= 26) return Ordinary(c);  // Ctrl+A..Ctrl+Z, Enter 13, Ctrl+J 10
    if (c >= 32 && c <= 126) return Ordinary(c);
    if (c >= 0x80) {
        if (const auto byte = UnicodeToCp437(static_cast<char32_t>(c))) return Ordinary(*byte);
    }
    return {};
}

std::string TerminalConsole::State::DecodeKeyCode(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) return Extended(kF1 + (code - KEY_F(1)));
    switch (code) {
    case KEY_RESIZE:
        CheckSize();
        return {};
    case KEY_ENTER: return Ordinary(13);
    case KEY_BACKSPACE: return Ordinary(8);
    case KEY_F(13): return Extended(kShiftF1);  // Shift+F1 on xterm-like terminals
    case KEY_UP: return Extended(kUp);
    case KEY_DOWN: return Extended(kDown);
    case KEY_LEFT: return Extended(kLeft);
    case KEY_RIGHT: return Extended(kRight);
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1: return Extended(kHome);
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1: return Extended(kEnd);
    case KEY_PPAGE:
    case KEY_A3: return Extended(kPgUp);
    case KEY_NPAGE:
    case KEY_C3: return Extended(kPgDn);
    case KEY_IC: return Extended(kInsert);
    case KEY_DC: return Extended(kDelete);
    default: break;
    }
    const auto it = extendedKeys_.find(code);
    if (it != extendedKeys_.end()) return Extended(it->second);
    return {};
}

// An Esc: alone it is the Esc key; followed at once by a letter it is
// Alt+letter; followed by "[" or "O" it may begin a key sequence that
// ncurses did not recognise.
std::string TerminalConsole::State::DecodeAfterEsc() {
    const std::optional<Input> next = Read(0);
    if (!next) return Ordinary(27);
    if (next->isKeyCode) {
        pending_.push_front(*next);
        return Ordinary(27);
    }
    const int c = next->value;
    if (c == '[' || c == 'O') return DecodeSequence(static_cast<char>(c));
    if (const int scan = LetterScan(c); scan != 0) return Extended(scan);
    if (c > 32 && c < 127) return {};  // Alt with a key that has no code
    pending_.push_front(*next);
    return Ordinary(27);
}

std::string TerminalConsole::State::DecodeSequence(char introducer) {
    std::string sequence(1, introducer);
    if (introducer == 'O') {
        const std::optional<Input> final = Read(kSequenceWaitMs);
        if (!final || final->isKeyCode || final->value < 0x40 || final->value > 0x7E) {
            if (final) pending_.push_front(*final);
            return Extended(LetterScan('O'));  // Alt+O
        }
        sequence.push_back(static_cast<char>(final->value));
    } else {
        // Parameters and intermediates, then one final byte.
        for (;;) {
            const std::optional<Input> part = Read(kSequenceWaitMs);
            if (!part) return {};  // Alt+[ or a cut-off sequence
            if (part->isKeyCode || part->value < 0x20 || part->value > 0x7E) {
                pending_.push_front(*part);
                return {};
            }
            sequence.push_back(static_cast<char>(part->value));
            if (part->value >= 0x40) break;
            if (sequence.size() > 16) return {};
        }
    }
    const auto& table = RawSequences();
    const auto it = table.find(sequence);
    if (it != table.end()) return Extended(it->second);
    if (sequence == "OM") return Ordinary(13);  // Enter on the keypad
    return {};
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>(screen())) {
    state_->Open();
    gActive = this;
    static bool hooksInstalled = false;
    if (!hooksInstalled) {
        hooksInstalled = true;
        std::atexit(RestoreActive);
        gPreviousTerminate = std::set_terminate(RestoreAndTerminate);
    }
}

TerminalConsole::~TerminalConsole() {
    Restore();
    state_->CloseScreen();
}

void TerminalConsole::Restore() {
    state_->Restore();
    if (gActive == this) gActive = nullptr;
}

std::string TerminalConsole::PollKey() { return state_->PollKey(); }

void TerminalConsole::Pause(int seconds) { state_->Pause(seconds); }

}  // namespace corvane
