/*
 * Returns to the main menu, setting the menu state before the help panel is drawn from it.
 */
#include "app/commands.h"
#include "app/program.h"
#include "ui/menus.h"
#include "ui/screen_procs.h"

namespace corvane {

void EndSubstitution(Program& p) {
    p.menu.keyMode = 0;
    p.input.waitMode = 1;
    p.menu.menuLevel = kMenuMain;
    ClearRows(p, 17, 22);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, kMenuMain, 0);
}

}  // namespace corvane
