// The whole program driven by random keys and typed formulas, as a user
// who tries everything would: every rule inside and outside conditional
// proofs, blocks, Change all, Delete, Occamize, Save and Load in between.
// Whatever the keys, the system the program holds afterwards saves to a
// file that Load takes back, and every line of it follows; and undo takes
// it back through the same kind of systems to the one it started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/menus.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "logic/check/check.h"
#include "logic/check/semantic_check.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// Formulas a user might type: theorems and schemata of both kinds, texts
// that are no whole formula, and the shapes the rules once went wrong on.
const std::vector<std::string> kFormulas = {
    "p", "q", "r", "~p", "~~p", "(p→q)", "(q→p)", "(p→p)", "(p→(q→p))",
    "((p→(q→r))→((p→q)→(p→r)))", "((~p→~q)→(q→p))", "(p→(q→(p+q)))",
    "((p→q)→((r→p)→(r→q)))", "((p→q)→((q→r)→(p→r)))", "(p=q)", "(p+q)", "(pvq)", "(~pvq)",
    "(x)φx", "φx", "φy", "σx", "(φx=σx)", "((x)φx→φy)", "((x)φx→φx)", "(φx→(x)φx)",
    "((x)(φx→σx)→((x)φx→(x)σx))", "(Ex)φx", "~(x)~φx", "(x)(p→φx)", "((x)φx→(x)φx)",
    "((x)φx+(Ey)σy)", "Fx", "Fy", "(Fx→Gx)", "(x)Fx", "((x)Fx→Fy)", "φxy", "(φx=((p→p)→φx))",
    "(q→q)r", "p~", "(y)(x)φx", "(x)(φx→p)", "((x)(p→φx)→(p→(x)φx))",
};

// Part of a step: the cursor put on a line (0: left where it is) and
// formula position, then keys from the main bar.
struct Segment {
    int line = 0;
    int pos = 1;
    std::vector<std::string> keys;
};

struct Step {
    std::string name;
    std::vector<Segment> segments;
};

class User {
public:
    explicit User(unsigned seed) : rng_(seed) {}

    Step Next(const ProofSystem& system) {
        const int count = system.lineCount;
        const int k = count > 0 ? 1 + Pick(count) : 1;
        const int m = count > 0 ? 1 + Pick(count) : 1;
        const int length = count > 0 ? static_cast<int>(system.line(k).formula.size()) : 1;
        const int pos = 1 + Pick(std::max(1, std::min(length, 50)));
        const std::string at = " on " + std::to_string(k);
        switch (Pick(16)) {
            case 0: return {"Rule 1" + at, {{k, 1, {F(4)}}}};
            case 1:
            case 2: {
                std::vector<std::string> keys = {F(5)};
                std::string name = "Rule 2" + at;
                for (int v = Pick(4); v >= 0; --v) {
                    if (Pick(3) == 0) {
                        keys.push_back(kEnter);
                        name += " -";
                    } else {
                        const std::string& f = Formula();
                        const std::vector<std::string> typed = TypedKeys(f);
                        keys.insert(keys.end(), typed.begin(), typed.end());
                        keys.push_back(kEnter);
                        name += " " + f;
                    }
                }
                return {name, {{k, 1, keys}}};
            }
            case 3: {
                const int n = 1 + Pick(3);
                return {"Def " + std::to_string(n) + at + ":" + std::to_string(pos),
                        {{k, pos, {Ctrl('b'), Ctrl('v'), kEnter, F(n)}}}};
            }
            case 4: {
                std::vector<std::string> keys = {Ctrl('b')};
                for (int i = Pick(5); i > 0; --i) keys.push_back(kRight);
                keys.insert(keys.end(), {kEnter, F(8), F(1)});
                return {"Def 4" + at + ":" + std::to_string(pos), {{k, pos, keys}}};
            }
            case 5:
                return {"Replace" + at + ":" + std::to_string(pos) + " by " + std::to_string(m),
                        {{k, pos, {Ctrl('b'), Ctrl('v'), kEnter}}, {m, 1, {F(8), F(5)}}}};
            case 6: {
                const bool one = Pick(2) == 0;
                return {std::string(one ? "DR 1" : "DR 2") + " of " + std::to_string(k) + " and " + std::to_string(m),
                        {{k, 1, {Ctrl('b'), kEnter}}, {m, 1, {F(one ? 6 : 7)}}}};
            }
            case 7:
            case 8: {
                const std::string& f = Formula();
                std::vector<std::string> keys = {F(8), F(6)};
                const std::vector<std::string> typed = TypedKeys(f);
                keys.insert(keys.end(), typed.begin(), typed.end());
                keys.insert(keys.end(), {kEnter, "y"});
                return {"CPon " + f, {{0, 1, keys}}};
            }
            case 9: return {"CPoff", {{0, 1, {F(8), F(7)}}}};
            case 10: {
                const std::string variable(1, static_cast<char>('w' + Pick(4)));
                return {"Rule 3" + at + " " + variable, {{k, 1, {F(8), F(2), variable}}}};
            }
            case 11: {
                const std::string& f = Formula();
                std::vector<std::string> keys = {F(8), F(8)};
                const std::vector<std::string> typed = TypedKeys(f);
                keys.insert(keys.end(), typed.begin(), typed.end());
                keys.insert(keys.end(), {kEnter, "y", kEnter});
                return {"Axiom " + f, {{0, 1, keys}}};
            }
            case 12: {
                const std::string letter(1, static_cast<char>(Pick(2) == 0 ? 'p' + Pick(6) : 'w' + Pick(4)));
                return {"Change all" + at + ":" + std::to_string(pos) + " to " + letter, {{k, pos, {letter, "y"}}}};
            }
            case 13:
                if (Pick(4) == 0) return {"Occamize" + at, {{k, 1, {F(9), F(5), kEnter}}}};
                return {"Delete" + at, {{k, 1, {Ctrl('d')}}}};
            case 14:
                if (Pick(2) == 0) return {"Save A", {{0, 1, {Ctrl('w'), "A", kEnter}}}};
                return {"Load A", {{0, 1, {Ctrl('r'), "A", kEnter}}}};
            default: {
                static const std::vector<std::string> keys = {
                    F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), kEnter, kEsc, "y", "n", kUp, kDown, kLeft,
                    kRight, kHome, kEnd, Ctrl('b'), Ctrl('v'), kCtrlLeft, kCtrlRight, "1", "2", "q", "x"};
                std::vector<std::string> chosen;
                std::string name = "keys";
                for (int i = 1 + Pick(3); i > 0; --i) {
                    chosen.push_back(keys[static_cast<std::size_t>(Pick(static_cast<int>(keys.size())))]);
                    name += " " + std::to_string(chosen.back().size() == 1 ? chosen.back()[0] : chosen.back()[1]);
                }
                return {name, {{k, pos, chosen}}};
            }
        }
    }

private:
    std::mt19937 rng_;

    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    const std::string& Formula() { return kFormulas[static_cast<std::size_t>(Pick(static_cast<int>(kFormulas.size())))]; }
};

// Puts the cursor on line `line` at formula position `pos`, the line at
// the top of the window.
void Go(Program& p, int line, int pos) {
    ViewState& v = p.view;
    v.topLine = std::max(1, line);
    v.scrollOffset = 1;
    v.cursorRow = 2;
    v.cursorCol = std::min(pos, 50) + 5;
    v.newRow = v.cursorRow;
    v.newCol = v.cursorCol;
    RefreshWindow(p);
}

std::string Listing(const ProofSystem& system) {
    std::string text;
    for (int i = 1; i <= system.lineCount; ++i) {
        const ProofLine& l = system.line(i);
        text += std::to_string(i) + " " + Cp437ToUtf8(l.formula) + "  [" + Cp437ToUtf8(l.justification) + "] " +
                std::to_string(l.ref1) + "," + std::to_string(l.ref2) + " scope " + std::to_string(l.scope) + "\n";
    }
    return text;
}

class PrinterToFile {
public:
    PrinterToFile() {
        const char* old = std::getenv("CORVANE_PRINTER");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("CORVANE_PRINTER", "printer-output", 1);  // in the session's directory
    }
    ~PrinterToFile() {
        if (had_) {
            setenv("CORVANE_PRINTER", old_.c_str(), 1);
        } else {
            unsetenv("CORVANE_PRINTER");
        }
    }

private:
    bool had_ = false;
    std::string old_;
};

// What a system must be after every step: a file that Load takes back, and
// no line the checker or its semantic second opinion finds at fault. Empty when it is; the reason else.
std::string Verify(const ProofSystem& system, bool semanticToo) {
    SystemFileRefusal refusal;
    const std::optional<std::vector<ProofLine>> lines = ParseSystemFile(FormatSystemFile(system), &refusal);
    if (!lines) return "the saved file is refused: " + refusal.reason;
    ProofSystem loaded;
    if (!InstallLines(loaded, *lines, &refusal)) return "Load refuses the saved file: " + refusal.reason;
    const SystemCheck check = CheckLines(*lines);
    if (!check.faults.empty()) {
        return "line " + std::to_string(check.faults.front().line) + ": " + Cp437ToUtf8(check.faults.front().reason);
    }
    // And the second opinion, which shares no code with the rules.
    if (!semanticToo) return {};
    for (const semantic::Finding& f : semantic::CheckSystem(*lines)) {
        if (f.fault) return "line " + std::to_string(f.line) + ": semantic: " + Cp437ToUtf8(f.text);
    }
    return {};
}

// The system as undo gives it back: its lines, its open proofs, the scope
// of the next line and the axiom count.
struct SystemState {
    std::vector<ProofLine> lines;
    std::vector<int> openProofs;
    int currentScope = 0;
    int axiomCount = 0;
    bool operator==(const SystemState&) const = default;
};

SystemState StateOf(const ProofSystem& system) {
    return {LinesOf(system), StackOf(system), system.currentScope, system.axiomCount};
}

// What a run of random use went through.
struct RandomUse {
    SystemState start;  // the system of the first question, before any step
    int linesSeen = 0;
    int stepsTaken = 0;
    std::string log;
};

// A new system with two axioms, then the random steps of the user of
// `seed`, each system verified on the way.
void UseAtRandom(Session& s, unsigned seed, RandomUse& use) {
    s.console.Keys({"y"});
    for (const std::string& k : TypedKeys("(p→(q→p))")) s.console.Key(k);
    s.console.Keys({kEnter});
    for (const std::string& k : TypedKeys("((x)φx→φy)")) s.console.Key(k);
    s.console.Keys({kEnter, "y", kEnter});
    s.Start();
    const ProofSystem& system = s.program.system;
    use.start = StateOf(system);
    const int steps = 60 + static_cast<int>(seed % 4) * 40;
    User user(seed);
    for (int i = 0; i < steps && !s.finished; ++i) {
        const Step step = user.Next(system);
        use.log += step.name + "; ";
        for (const Segment& segment : step.segments) {
            if (segment.line > 0) Go(s.program, segment.line, segment.pos);
            for (const std::string& k : segment.keys) s.console.Key(k);
            // Enough keys for whatever the command asks: Enter takes
            // the offered line number and acknowledges a message.
            s.console.Keys({kEnter, kEnter});
            s.Continue();
            if (s.finished) break;
        }
        if (s.program.menu.keyMode == 0) ShowMainMenu(s.program);
        ++use.stepsTaken;
        use.linesSeen += system.lineCount;
        // The semantic judgement, dearer, every few steps and at the end.
        const std::string fault = Verify(system, i % 8 == 7 || i + 1 == steps);
        ASSERT_EQ(fault, "") << "seed " << seed << ", step " << i + 1 << "\n" << Listing(system) << use.log;
    }
}

TEST(Adversarial, RandomUseLeavesASystemThatLoadsAndFollows) {
    PrinterToFile printer;
    RandomUse use;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        Session s;
        use.log.clear();
        UseAtRandom(s, seed, use);
        if (HasFatalFailure()) return;
    }
    // The steps made systems to judge, not only refusals: on the average
    // more than the two axioms stood at each step.
    EXPECT_GT(use.linesSeen, 3 * use.stepsTaken);
}

// After random use, Ctrl+U step by step back to the system the use began
// with, every system on the way one that loads and follows; then Ctrl+Y
// step by step forward to the system it ended with.
TEST(Adversarial, RandomUseIsUndoneToItsStartAndRedoneToItsEnd) {
    PrinterToFile printer;
    std::size_t stepsUndone = 0;
    for (unsigned seed = 101; seed <= 120; ++seed) {
        Session used;
        RandomUse use;
        UseAtRandom(used, seed, use);
        if (HasFatalFailure()) return;
        if (used.finished) continue;  // left through the Exit prompt

        const ProofSystem& system = used.program.system;
        const SystemState end = StateOf(system);
        const std::size_t steps = used.program.history.UndoSteps();
        for (std::size_t i = 0; i < steps; ++i) {
            used.console.Keys({Ctrl('u')});
            used.Continue();
            ASSERT_EQ(Verify(system, false), "") << "seed " << seed << ", undo " << i + 1 << "\n" << Listing(system) << use.log;
        }
        EXPECT_EQ(StateOf(system), use.start) << "seed " << seed << "\n" << use.log;
        EXPECT_EQ(used.program.history.RedoSteps(), steps);
        for (std::size_t i = 0; i < steps; ++i) {
            used.console.Keys({Ctrl('y')});
            used.Continue();
        }
        EXPECT_EQ(StateOf(system), end) << "seed " << seed << "\n" << use.log;
        stepsUndone += steps;
    }
    // The uses changed their systems many times over.
    EXPECT_GT(stepsUndone, 20u * 20u);
}

}  // namespace
}  // namespace corvane::test
