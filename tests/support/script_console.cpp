#include "support/script_console.h"

#include "logic/language/code_page.h"

namespace corvane::test {

void ScriptConsole::Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) Key(k);
}

void ScriptConsole::Key(const std::string& key) {
    if (!key.empty() && key[0] == '\0') {
        steps_.push_back({Step::kKey, key, 0});
        return;
    }
    for (char c : key) steps_.push_back({Step::kKey, std::string(1, c), 0});
}

void ScriptConsole::Idle(int count) { steps_.push_back({Step::kIdle, {}, count}); }

void ScriptConsole::Snap(const std::string& name) { steps_.push_back({Step::kSnap, name, 0}); }

std::string ScriptConsole::PollKey() {
    ++polls;
    for (;;) {
        if (steps_.empty()) throw ScriptEnded{};
        Step& step = steps_.front();
        switch (step.kind) {
            case Step::kSnap:
                snaps[step.text] = screen();
                steps_.pop_front();
                continue;
            case Step::kIdle:
                if (step.count-- > 0) return {};
                steps_.pop_front();
                continue;
            case Step::kKey: {
                std::string key = step.text;
                steps_.pop_front();
                return key;
            }
        }
    }
}

std::string ScriptConsole::WaitForKey(int waitMs) {
    // The ticks the wait lasts when no key comes; none for a wait without limit.
    const int ticks = waitMs < 0 ? -1 : (waitMs + 9) / 10;
    while (!steps_.empty() && steps_.front().kind == Step::kIdle) {
        Step& idle = steps_.front();
        if (ticks >= 0 && idle.count >= ticks) {
            ++polls;
            idle.count -= ticks;
            if (idle.count == 0) steps_.pop_front();
            return {};
        }
        steps_.pop_front();  // the idle time passes before the wait is over
    }
    return PollKey();
}

void ScriptConsole::Pause(int seconds) { pauses.push_back({seconds, screen()}); }

std::size_t ScriptConsole::KeysLeft() const {
    std::size_t n = 0;
    for (const Step& s : steps_) n += s.kind == Step::kKey ? 1 : 0;
    return n;
}

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
std::string F(int n) { return Ext(58 + n); }
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }

const std::string kEnter = "\r";
const std::string kEsc = "\x1B";
const std::string kBackspace = "\b";
const std::string kShiftF1 = Ext(84);
const std::string kUp = Ext(72);
const std::string kDown = Ext(80);
const std::string kLeft = Ext(75);
const std::string kRight = Ext(77);
const std::string kHome = Ext(71);
const std::string kEnd = Ext(79);
const std::string kPgUp = Ext(73);
const std::string kPgDn = Ext(81);
const std::string kCtrlLeft = Ext(115);
const std::string kCtrlRight = Ext(116);
const std::string kCtrlHome = Ext(119);
const std::string kCtrlEnd = Ext(117);
const std::string kCtrlPgUp = Ext(132);
const std::string kCtrlPgDn = Ext(118);
const std::string kAltQ = Ext(16);

const Glyphs& Cp437Glyphs() {
    static const Glyphs glyphs = [] {
        Glyphs g;
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
            AppendUtf8(g.utf8[static_cast<std::size_t>(byte)], glyph);
        }
        g.byteOf = UnicodeToCp437;
        return g;
    }();
    return glyphs;
}

std::string RowUtf8(const Screen& screen, int row) { return Cp437ToUtf8(screen.RowText(row)); }

std::string CellsUtf8(const Screen& screen, int row, int col, int count) {
    return Cp437ToUtf8(screen.RowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(count)));
}

std::vector<std::string> TypedKeys(const std::string& utf8) {
    std::vector<std::string> keys;
    for (const char c : Cp(utf8)) {
        switch (static_cast<unsigned char>(c)) {
            case 26: keys.push_back(F(1)); break;
            case 229: keys.push_back(F(8)); break;
            case 237: keys.push_back(F(10)); break;
            default: keys.emplace_back(1, c); break;
        }
    }
    return keys;
}

}  // namespace corvane::test
