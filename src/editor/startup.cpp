#include "editor/startup.h"

#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/file_commands.h"
#include "editor/menus.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "editor/recovery.h"
#include "editor/system_edit.h"
#include "logic/files/parameter_file.h"
#include "logic/files/system_file.h"
#include "logic/language/text.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

const char* const kCredits[7] = {
    "A proof editor for propositional logic",
    "Axioms, detachment, substitution and generalisation",
    "Definitions, derived rules and conditional proof",
    "Many-valued truth tables and the tautology check",
    "Systems kept on disk as plain text files",
    "Written by the Corvane developers",
    "Esc at the main menu leaves the program",
};

constexpr const char* kLimitMessage = "You have reached the maximum number of lines.";

int ColourValue(std::string_view text) {
    const double v = NumericValue(text);
    return static_cast<int>(std::lround(std::fmax(std::fmin(v, 1e6), -1e6)));
}

// A colour number as the screen takes it: the foreground modulo 32 (16 and
// more blink), the background modulo 16. The settings keep that colour, so
// that Store writes one the parameter file reads back.
int Foreground(std::string_view text) { return ((ColourValue(text) % 32) + 32) % 32; }
int Background(std::string_view text) { return ((ColourValue(text) % 16) + 16) % 16; }

// 1-based position of the first blank at or after `from`, 0 if none.
int BlankFrom(std::string_view text, int from) {
    if (from < 1) from = 1;
    if (from > static_cast<int>(text.size())) return 0;
    const std::size_t found = text.find(' ', static_cast<std::size_t>(from - 1));
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

void ShowTitle(Program& p) {
    const Settings& st = p.settings;
    DrawBox(p, 10, 3, 60, 11, st.colour1, st.colour2, boxChars);
    CenterText(p, 4, programTitle);
    CenterText(p, 5, kCredits[0]);
    for (int i = 1; i < 7; ++i) CenterText(p, 6 + i, kCredits[i]);
    p.console.Pause(3);
}

// The first question names the recovery files that wait in the working
// directory, where Load finds them.
void FirstQuestion(Program& p) { NewSystemCommand(p, RecoveryRowsHere(FindRecoveryFiles({""}))); }

bool AtLimit(const Program& p) {
    return p.system.lineCount >= maxLines || FreeTextMemory(p) <= kMainLoopReserve;
}

}  // namespace

void ParseCommandLine(Program& p, std::string_view text) {
    if (text.empty()) return;
    const int blank = BlankFrom(text, 1);
    if (static_cast<unsigned char>(text[0]) > 64) {
        p.settings.systemName = std::string(blank == 0 ? text : text.substr(0, static_cast<std::size_t>(blank - 1)));
        if (blank > 0) {
            p.settings.colour1 = Foreground(Mid(text, blank + 1, 2));
            const int next = BlankFrom(text, blank + 1);
            if (next > 0) p.settings.colour2 = Background(Mid(text, next + 1, 2));
        }
    } else {
        p.settings.colour1 = Foreground(blank == 0 ? text : text.substr(0, static_cast<std::size_t>(blank - 1)));
        if (blank > 0) p.settings.colour2 = Background(Mid(text, blank + 1, 2));
    }
}

void Startup(Program& p, std::string commandLine) {
    Screen& s = p.screen();
    s.SetColour(kMessageFg, kMessageBg);
    s.Clear();

    // The settings and truth tables of the last Store, or the defaults.
    ReadParameterFile(p);
    // What an earlier run left behind when it was killed in the middle of
    // a write.
    RemoveStrayTemporaries(".");

    const std::size_t first = commandLine.find_first_not_of(' ');
    commandLine = first == std::string::npos ? std::string() : commandLine.substr(first);
    p.currentPath.clear();
    p.system.pendingLine = 0;
    p.view.displayMode = 3;
    if (!commandLine.empty()) ParseCommandLine(p, commandLine);

    ShowTitle(p);

    p.menu.menuLevel = kMenuMain;
    p.view.rightEdge = 59;
    p.input.waitMode = 1;
    p.system.axiomCount = 0;
    FillSymbolTables(p.formula);
    LoadKeyTables(p);

    ResetSystem(p);
    DrawMainFrame(p);
    // Work that an earlier run could not save is named before anything else
    // is asked when it lies elsewhere, under the first question when it is
    // here.
    ShowRecoveryNotice(p);
    FileErrorTrap(p, FirstQuestion);
    RefreshWindow(p);
    MainLoop(p);
}

namespace {

// F1..F10: the extended keys that start commands.
bool IsFunctionKey(int code) { return code >= 59 && code <= 68; }

}  // namespace

void MainLoop(Program& p) {
    bool limitShown = false;
    p.history.Resume(p);
    while (!p.exitRequested) {
        if (!AtLimit(p)) {
            limitShown = false;
        } else if (!limitShown) {
            // Entering the limit: say so and offer to save. The user can go
            // on from here, to delete lines or to leave through Exit.
            limitShown = true;
            ShowMessage(p, kLimitMessage);
            FileErrorTrap(p, SaveCommand);
            RefreshWindow(p);
            continue;
        }

        Screen& s = p.screen();
        WaitKey(p, s.Col(), s.Row(), p.input.waitMode);
        // Whatever the key does to the system, up to the end of its
        // movement step (where the substitution editor takes its keys), is
        // one step of the history. A key that only moves the cursor (an
        // extended key that is no function key, outside the substitution
        // editor) changes no line, and the history need not look.
        const bool movesOnly = p.input.keyKind == 2 && !IsFunctionKey(p.input.keyCode) && p.menu.keyMode != 1;
        if (!movesOnly) p.history.BeginKey(p);
        try {
            if (p.input.keyKind == 1) {
                DispatchOrdinaryKey(p);
            } else if (p.input.keyKind == 2) {
                DispatchExtendedKey(p);
            }
        } catch (const CommandAborted&) {
            // The command has told the user why it stopped.
        }
        if (p.exitRequested) break;
        if (FreeTextMemory(p) > kMainLoopReserve || limitShown) {
            try {
                MoveCursor(p);
            } catch (const CommandAborted&) {
                // The substitution editor's line could not be made; it
                // has said so and closed.
            }
        }
        if (!movesOnly) p.history.EndKey(p);
    }
}

namespace {

void SetCurrentPosition(Program& p) {
    p.view.currentLine = p.view.topLine + p.view.cursorRow - 2;
    p.view.currentPos = p.view.scrollOffset + p.view.cursorCol - 6;
}

}  // namespace

void DispatchOrdinaryKey(Program& p) {
    SetCurrentPosition(p);
    const int code = p.input.keyCode;
    switch (code) {
        case 27: ExitCommand(p); return;
        case 14: FileErrorTrap(p, NewSystemCommand); return;
        case 15: MemCommand(p); return;
        case 2: BlockCommand(p); return;
        case 4: DeleteCommand(p); return;
        case 5: AxiomCommand(p); return;
        case 19: SearchCommand(p); return;
        case 10: JumpCommand(p); return;
        case 13:
            EndBlock(p);
            p.input.keyKind = 2;
            return;
        case 16: FileErrorTrap(p, PrintCommand); return;
        case 26: CycleDisplayMode(p); return;
        case 22: VroomCommand(p); return;
        case 18: FileErrorTrap(p, LoadCommand); return;
        case 23: FileErrorTrap(p, SaveCommand); return;
        case 6: FileErrorTrap(p, FilesCommand); return;
        case 3: FileErrorTrap(p, ChgDirCommand); return;
        case 21: UndoCommand(p); return;
        case 25: RedoCommand(p); return;
        default: break;
    }
    if (p.menu.keyMode != 0) return;
    if (code >= 'a' && code <= 'u') {
        ChangeAllCommand(p, static_cast<char>(code), 'a', 'u');
    } else if (code >= 'w' && code <= 'z') {
        ChangeAllCommand(p, static_cast<char>(code), 'w', 'z');
    }
}

void DispatchExtendedKey(Program& p) {
    SetCurrentPosition(p);
    const int code = p.input.keyCode;
    if (IsFunctionKey(code)) {
        DispatchFunctionKey(p);
    } else if (code == kScanCtrlLeft) {
        BracketLeft(p);
    } else if (code == kScanCtrlRight) {
        BracketRight(p);
    }
}

void ExitCommand(Program& p) {
    ClearRows(p, 15, 17);
    if (p.view.blockMode == 1 || p.menu.keyMode == 1) {
        EndSubstitution(p);
        EndBlock(p);
    } else if (p.menu.menuLevel == kMenuMain) {
        p.screen().Print("Exit " + programTitle + " (y/n)?");
        WaitKeyHere(p);
        if (p.input.keyKind == 1 && (p.input.keyCode == 'y' || p.input.keyCode == 'Y') && SettleUnsavedWork(p)) {
            p.screen().SetColour(kMessageFg, kMessageBg);
            p.screen().Clear();
            p.exitRequested = true;
            return;
        }
    } else {
        ShowMainMenu(p);
    }
    RefreshWindow(p);
}

std::string UsageText() {
    return "Usage: corvane [SYSTEM] [FOREGROUND [BACKGROUND]]\n"
           "       corvane FOREGROUND [BACKGROUND]\n"
           "       corvane --help | --version\n"
           "\n"
           "Corvane is a full-screen proof editor for propositional logic. It runs in a\n"
           "terminal of at least 80 x 25. SYSTEM names the system file offered by Load and\n"
           "Save (default 23-AXIOM); the colours are text-mode colour numbers (0 black ...\n"
           "7 light grey ... 15 white, +16 blinks).\n"
           "\n"
           "Keys:\n"
           "  Enter                  13 (Ctrl+J stays 10)\n"
           "  Backspace              8\n"
           "  Esc                    27\n"
           "  Ctrl+A ... Ctrl+Z      1 ... 26\n"
           "  F1 ... F10             0, 59 ... 68\n"
           "  Shift+F1               0, 84\n"
           "  Up Down Left Right     0, 72 / 80 / 75 / 77\n"
           "  Home End PgUp PgDn     0, 71 / 79 / 73 / 81\n"
           "  Insert Delete          0, 82 / 83\n"
           "  Ctrl+Left Ctrl+Right   0, 115 / 116\n"
           "  Ctrl+Home Ctrl+End     0, 119 / 117\n"
           "  Ctrl+PgUp Ctrl+PgDn    0, 132 / 118\n"
           "  Alt+letter             0, the letter's scan code (Alt+Q = 16)\n"
           "Inside tmux, press Ctrl+B twice to send Ctrl+B.\n"
           "\n"
           "Environment:\n"
           "  CORVANE_PAUSE=0        no pauses (title screen, created lines)\n"
           "  CORVANE_PRINTER        where printing goes: a path, or |command (default |lp)\n"
           "  CORVANE_PRINTER_TIMEOUT  printer wait in seconds (default 30; 0 no limit)\n";
}

}  // namespace corvane
