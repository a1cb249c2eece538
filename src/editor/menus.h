// The menus: the key labels on row 23, the command bar on row 24, the help
// panel on rows 18 to 22, and the function-key dispatch.
#pragma once

#include <string>

#include "editor/commands.h"

namespace corvane {

struct Program;

// What a function key starts in a menu.
struct MenuEntry {
    Command command = nullptr;
    bool underFileTrap = false;
};

inline constexpr int kMenuMain = 0;
inline constexpr int kBarContinue = 1;
inline constexpr int kMenuOther = 2;
inline constexpr int kMenuEdit = 3;
inline constexpr int kMenuFile = 4;
inline constexpr int kBarSymbols = 5;

// Row 24 by bar number b, row 23 by label row t.
void DrawBars(Program& p, int b, int t);
void HelpPanel(Program& p, int m);
// The entry of F1..F10 (`key` 1..10) in the table of a menu; an empty
// entry where the menu has none.
MenuEntry FunctionKeyEntry(int menuLevel, int key);
void DispatchFunctionKey(Program& p);

void ShowOtherMenu(Program& p);
void ShowEditMenu(Program& p);
void ShowFileMenu(Program& p);
// Back to the main menu: its help panel and bars.
void ShowMainMenu(Program& p);

}  // namespace corvane
