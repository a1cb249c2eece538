// FreeTextMemory taken from the figure of the line texts that the store
// keeps, through every command that changes the lines.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string_view>

#include "editor/commands.h"
#include "editor/proof_window.h"
#include "editor/startup.h"
#include "editor/system_edit.h"
#include "logic/files/file_error.h"
#include "logic/rules/block.h"
#include "logic/rules/delete.h"
#include "support/session.h"

namespace corvane::test {
namespace {

const std::string kImp(1, '\x1A');

long Bytes(std::initializer_list<std::string_view> texts) {
    long bytes = 0;
    for (const std::string_view text : texts) bytes += static_cast<long>(text.size());
    return bytes;
}

long Bytes(const ProofLine& line) { return Bytes({line.formula, line.justification}); }

// Three axioms and two lines detached from them; line 5 rests on line 4,
// line 3 serves line 5 only.
const std::vector<ProofLine> kLines = {
    {"p", " Axiom", 1, 0, kScopeAxiom},
    {"(p" + kImp + "q)", " Axiom", 2, 0, kScopeAxiom},
    {"(q" + kImp + "r)", " Axiom", 3, 0, kScopeAxiom},
    {"q", " R1", 1, 2, 0},
    {"r", " R1", 4, 3, 0},
};

long Bytes(std::initializer_list<int> lineNumbers) {
    long bytes = 0;
    for (const int n : lineNumbers) bytes += Bytes(kLines.at(static_cast<std::size_t>(n - 1)));
    return bytes;
}

// The free text memory as a walk over every slot gives it.
long WalkedFreeTextMemory(const Program& p) {
    long used = static_cast<long>(p.system.CountTextBytes());
    for (const std::string& text : p.system.templateText) used += static_cast<long>(text.size());
    used += static_cast<long>(p.settings.systemName.size() + p.settings.printerSetup.size() +
                              p.settings.printerControl.size() + p.currentPath.size() + p.view.blockText.size());
    return static_cast<long>(p.system.textCapacity) - used;
}

struct Store {
    TempDir dir;
    Bench b;
    Program& p = b.program;

    Store() {
        for (const ProofLine& l : kLines) AddLine(p, l.formula, l.justification, l.ref1, l.ref2, l.scope);
        RefreshWindow(p);
    }
    void Create(const std::string& formula, const std::string& justification, int ref1, int ref2, int at) {
        int position = at;
        CreateLine(p, formula, justification, ref1, ref2, position);
        ASSERT_EQ(position, at);
    }
    // Keys to the main loop, the cursor on `line` at formula position `pos`.
    void Loop(int line, int pos, std::initializer_list<std::string> keys) {
        p.view.cursorRow = p.view.newRow = line - p.view.topLine + 2;
        p.view.cursorCol = p.view.newCol = pos + 5;
        b.console.Keys(keys);
        try {
            MainLoop(p);
        } catch (const ScriptEnded&) {
        }
    }
    void Run(Command command, std::initializer_list<std::string> keys) {
        b.console.Keys(keys);
        try {
            FileErrorTrap(p, command);
        } catch (const ScriptEnded&) {
        }
    }
};

TEST(TextMemory, EveryChangeOfTheLinesKeepsTheFigureOfTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(Store&)> change;
        long grown;  // bytes the texts of the slots grow by
        int lineCount;
    };
    const std::string tautology = "(p" + kImp + "p)";
    const std::vector<Case> cases = {
        {"CreateAtTheEnd", [](Store& s) { s.Create("(r+q)", " R2", 4, 5, 6); }, Bytes({"(r+q)", " R2"}), 6},
        {"InsertInTheMiddle", [](Store& s) { s.Create("(r+q)", " R2", 1, 2, 4); }, Bytes({"(r+q)", " R2"}), 6},
        // A text left past the last line is overwritten when the lines move.
        {"InsertOverAStaleSlot",
         [](Store& s) {
             s.p.system.SetFormula(6, "stale");
             s.Create("(r+q)", " R2", 1, 2, 4);
         },
         Bytes({"(r+q)", " R2"}), 6},
        {"DeleteALineAndWhatRestsOnIt", [](Store& s) { DeleteLine(s.p.system, 4); }, -Bytes({4, 5}), 3},
        {"DeleteTheLastLine", [](Store& s) { DeleteLine(s.p.system, 5); }, -Bytes({5}), 4},
        {"Occamize", [](Store& s) { OccamizeLines(s.p.system, 4); }, -Bytes({3, 5}), 3},
        // Change all keeps the length of the texts it renames.
        {"ChangeAll", [](Store& s) { s.Loop(2, 4, {"s", "y"}); }, 0, 5},
        // Axiom keeps the line it will take (line 4) in the scratch slot.
        {"Axiom",
         [tautology](Store& s) { s.Run(AxiomCommand, {"(p", F(1), "p)", kEnter, kEnter}); },
         Bytes({kLines[3].formula, tautology, " Axiom"}), 6},
        {"LoadUnderTheSameName",
         [](Store& s) {
             WriteFile(s.p.settings.systemName, "\"p\",1,0,-1,\" Axiom\"\r\n\"(p>p)\",1,1,0,\" R1\"\r\n");
             s.Run(LoadCommand, {"n", kEnter});  // the lines in memory are given up
         },
         Bytes({"p", " Axiom", "(p" + kImp + "p)", " R1"}) - Bytes({1, 2, 3, 4, 5}), 2},
        {"NewWithOneAxiom",
         [](Store& s) { s.Run(NewSystemCommand, {"y", "n", "(p", F(1), "p)", kEnter, kEnter}); },
         Bytes({tautology, " Axiom"}) - Bytes({1, 2, 3, 4, 5}), 1},
    };
    for (const Case& c : cases) {
        Store s;
        const long before = FreeTextMemory(s.p);
        ASSERT_EQ(before, WalkedFreeTextMemory(s.p)) << c.name;
        c.change(s);
        EXPECT_EQ(s.p.system.lineCount, c.lineCount) << c.name;
        EXPECT_EQ(s.p.system.LineTextBytes(), s.p.system.CountTextBytes()) << c.name;
        EXPECT_EQ(FreeTextMemory(s.p), WalkedFreeTextMemory(s.p)) << c.name;
        EXPECT_EQ(FreeTextMemory(s.p), before - c.grown) << c.name;
    }
}

}  // namespace
}  // namespace corvane::test
