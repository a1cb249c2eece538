// A console for tests: keys come from a script, pauses are recorded instead
// of slept, and the program is stopped when the script runs dry.
#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "support/text.h"
#include "ui/console.h"
#include "ui/glyphs.h"

namespace corvane::test {

// Thrown by PollKey when no scripted key is left.
struct ScriptEnded {};

struct PauseRecord {
    int seconds;
    Screen screen;  // what the screen showed during the pause
};

class ScriptConsole : public Console {
public:
    // A text that starts with byte 0 is one extended key; any other text is
    // typed byte by byte as ordinary keys.
    void Keys(std::initializer_list<std::string> keys);
    void Key(const std::string& key);
    // The program is left alone for `polls` ticks of 10 ms: the next `polls`
    // polls find no key, and a wait for a key lets that much time pass
    // (a wait without limit lets it all pass).
    void Idle(int polls);
    // When the script reaches this point, the screen is kept under `name`.
    void Snap(const std::string& name);

    std::string PollKey() override;
    std::string WaitForKey(int waitMs) override;
    void Pause(int seconds) override;

    std::size_t KeysLeft() const;

    std::vector<PauseRecord> pauses;
    std::map<std::string, Screen> snaps;
    long polls = 0;  // polls and waits for a key

private:
    struct Step {
        enum Kind { kKey, kIdle, kSnap } kind;
        std::string text;
        int count = 0;
    };
    std::deque<Step> steps_;
};

// Named keys, as the console reports them.
std::string Ext(int scan);
std::string F(int n);  // F1..F10
std::string Ctrl(char letter);
extern const std::string kEnter, kEsc, kBackspace, kShiftF1, kUp, kDown, kLeft, kRight, kHome, kEnd,
    kPgUp, kPgDn, kCtrlLeft, kCtrlRight, kCtrlHome, kCtrlEnd, kCtrlPgUp, kCtrlPgDn, kAltQ;

// Code page 437, the code page of the program's screen, as the terminal
// gets it.
const Glyphs& Cp437Glyphs();

// A screen row as UTF-8, for readable comparisons.
std::string RowUtf8(const Screen& screen, int row);
// Part of a row: `count` columns from `col`.
std::string CellsUtf8(const Screen& screen, int row, int col, int count);
// The keys that type a formula (UTF-8) at a prompt with the symbol bar:
// F1 for the implication sign, F8 for σ, F10 for φ, every other character
// as itself.
std::vector<std::string> TypedKeys(const std::string& utf8);

}  // namespace corvane::test
