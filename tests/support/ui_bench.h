// The screen procedures on a scripted console without a program: what the
// program would decide for them is set by the test.
#pragma once

#include <string>

#include "support/script_console.h"
#include "ui/ui.h"

namespace corvane::test {

struct TestUi final : Ui {
    explicit TestUi(Console& c) : Ui(c) {}

    ScreenPlace HomeCursor() const override { return home; }
    Colours FrameColours() const override { return frame; }
    unsigned char SymbolKey(int key) const override;
    // Counts, and writes `restoredBar` on row 24.
    void RestoreBars() override;

    ScreenPlace home{2, 6};
    Colours frame{0, 7};
    // What F1..F10 type.
    std::string symbols = "ABCDEFGHIJ";
    std::string restoredBar = "restored";
    int barsRestored = 0;
};

struct UiBench {
    ScriptConsole console;
    TestUi ui{console};
    Screen& screen() { return console.screen(); }
    std::string Row(int row) { return RowUtf8(screen(), row); }
};

}  // namespace corvane::test
