/*
 * Leaves block mode, passes the block's text on as the edit result and redraws.
 */
#include "app/commands.h"
#include "app/program.h"
#include "ui/menus.h"
#include "ui/proof_window.h"

namespace corvane {

void EndBlock(Program& p) {
    p.view.blockMode = 0;
    p.input.editResult = p.view.blockText;
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

}  // namespace corvane
