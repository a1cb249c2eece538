// Undo and redo as the user meets them: every kind of command that changes
// the system undone with Ctrl+U and redone with Ctrl+Y, each time with the
// file that Save writes compared byte for byte with the one it wrote before
// and after the command, and the open proofs, the scope of the next line,
// the marked line, the window and the cursor compared with what they were.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/history.h"
#include "editor/recovery.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "support/files.h"
#include "support/keyboard.h"
#include "support/session.h"

namespace corvane::test {
namespace {

std::string Pad(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// What an undo gives back, beside the file Save writes.
struct State {
    std::string saved;  // the bytes Save writes
    std::vector<int> openProofs;
    int currentScope = 0;
    int axiomCount = 0;
    int blockLine = 0;
    std::string blockText;
    int topLine = 0;
    int cursorLine = 0;
    int cursorCol = 0;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) {
    *os << "{" << s.saved.size() << " bytes, proofs";
    for (const int h : s.openProofs) *os << ' ' << h;
    *os << ", scope " << s.currentScope << ", axioms " << s.axiomCount << ", marked " << s.blockLine << " \""
        << Cp437ToUtf8(s.blockText) << "\", top " << s.topLine << ", cursor " << s.cursorLine << ":" << s.cursorCol
        << "}";
}

State StateOf(const Program& p) {
    const ViewState& v = p.view;
    return State{FormatSystemFile(p.system), StackOf(p.system), p.system.currentScope, p.system.axiomCount,
                 v.blockLine, v.blockText, v.topLine, v.topLine + v.cursorRow - 2, v.cursorCol};
}

// Row 13 as it shows the marked line of the state.
std::string WorkLine(const State& s) {
    if (s.blockLine == 0) return std::string(80, ' ');
    const std::vector<ProofLine> lines = *ParseSystemFile(s.saved);
    std::string number = std::to_string(s.blockLine);
    number.insert(0, 3 - number.size(), ' ');
    return Cp437ToUtf8(Pad(" " + number + " " + lines.at(static_cast<std::size_t>(s.blockLine - 1)).formula));
}

ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{formula, justification, ref1, ref2, scope};
}

// Axioms, the templates of the derived rules in letters of their own, and
// three lines by Rule 1.
const std::vector<ProofLine>& Base() {
    static const std::vector<ProofLine> lines = {
        L("(p→(q→p))", " Axiom", 1, 0, -1),                    // 1
        L("((p→(q→r))→((p→q)→(p→r)))", " Axiom", 2, 0, -1),    // 2
        L("((~p→~q)→(q→p))", " Axiom", 3, 0, -1),              // 3
        L("(a→(b→(a+b)))", " Axiom", 4, 0, -1),                // 4  DR 2's template
        L("((a→b)→((c→a)→(c→b)))", " Axiom", 5, 0, -1),        // 5  DR 1's
        L("p", " Axiom", 6, 0, -1),                            // 6
        L("(p→q)", " Axiom", 7, 0, -1),                        // 7
        L("(q→r)", " Axiom", 8, 0, -1),                        // 8
        L("q", " R1", 7, 6, 0),                                // 9
        L("r", " R1", 8, 9, 0),                                // 10
        L("(q→p)", " R1", 1, 6, 0),                            // 11
    };
    return lines;
}

std::vector<ProofLine> BaseWith(const std::vector<ProofLine>& more) {
    std::vector<ProofLine> lines = Base();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A session that loads the system at its first question, as a user starts
// on a system of theirs.
struct Scenario {
    Session s;
    Keyboard k{s.console};

    explicit Scenario(const std::vector<ProofLine>& lines, const std::vector<int>& open = {}) {
        WriteFile("BASE", FormatSystemFile(SystemOf(lines, open)));
        k.Keys({"n", kEnter});
    }
    void Start() { s.Start("BASE"); }
    void Continue() { s.Continue(); }
    const Screen& Shot(const std::string& name) { return s.console.snaps.at(name); }
    std::string Row(const std::string& shot, int row) { return RowUtf8(Shot(shot), row); }
};

struct CommandCase {
    const char* name;
    std::vector<ProofLine> lines;
    std::vector<int> open;
    std::function<void(Keyboard&)> setup;    // the cursor and the block before the command
    std::function<void(Keyboard&)> command;  // the command's keys, back at the main bar
    std::string label;
};

void Nothing(Keyboard&) {}

const std::vector<CommandCase>& CommandCases() {
    static const std::vector<CommandCase> cases = {
        {"AxiomEntry", Base(), {}, Nothing,
         [](Keyboard& k) { k.MoreAxioms({{"(r→(s→r))", true}, {"(q→q)", true}}); },
         "Axiom, new lines 9 and 10"},
        {"RuleOne", Base(), {}, [](Keyboard& k) { k.Go(7); }, [](Keyboard& k) { k.Keys({F(4), kEnter}); },
         "Rule 1, new line 12"},
        {"RuleTwo", Base(), {}, [](Keyboard& k) { k.Go(1); },
         [](Keyboard& k) { k.Keys({F(5), "r", kEnter, "s", kEnter, kEnter}); }, "Rule 2, new line 12"},
        {"RuleThree", {L("(φx→φx)", " Axiom", 1, 0, -1)}, {}, [](Keyboard& k) { k.Go(1); },
         [](Keyboard& k) { k.Keys({F(8), F(2), "x", kEnter, kEsc}); }, "Rule 3, new line 2"},
        {"DefinitionOne", Base(), {}, [](Keyboard& k) { k.Block(7, 1, 5); },
         [](Keyboard& k) { k.Keys({F(1), kEnter}); }, "Def 1, new line 12"},
        {"DerivedRuleOne", Base(), {}, [](Keyboard& k) { k.Block(7, 1, 1).Go(8); },
         [](Keyboard& k) { k.Keys({F(6)}); }, "DR 1, new lines 12 to 14"},
        {"DerivedRuleTwo", Base(), {}, [](Keyboard& k) { k.Block(6, 1, 1).Go(8); },
         [](Keyboard& k) { k.Keys({F(7)}); }, "DR 2, new lines 12 to 14"},
        {"CPon", Base(), {}, Nothing, [](Keyboard& k) { k.CPon("s", false); }, "CPon, new line 12"},
        {"CPoff", BaseWith({L("s", " HP", 12, 0, 1)}), {12}, Nothing, [](Keyboard& k) { k.CPoff(); },
         "CPoff, new line 13"},
        {"Replace", {L("(p=(qvr))", " Axiom", 1, 0, -1), L("(s→p)", " Axiom", 2, 0, -1)}, {},
         [](Keyboard& k) { k.Block(2, 4, 1).Go(1); }, [](Keyboard& k) { k.Keys({F(8), F(5), kEnter, kEsc}); },
         "Replace, new line 3"},
        {"ChangeAll", Base(), {}, [](Keyboard& k) { k.Go(3, 4); }, [](Keyboard& k) { k.Keys({"s", "y"}); },
         "Change all p's to s's in line 3"},
        // The marked line goes with the lines; undo marks it again.
        {"Delete", Base(), {}, [](Keyboard& k) { k.Block(10, 1, 1).Go(6); },
         [](Keyboard& k) { k.Keys({Ctrl('d')}); }, "Delete of line 6 and 3 lines resting on it"},
        // The window of a long system, scrolled to its end.
        {"DeleteInAScrolledWindow", BaseWith(std::vector<ProofLine>(20, L("(q→p)", " R1", 1, 6, 0))), {},
         [](Keyboard& k) { k.Go(31); }, [](Keyboard& k) { k.Keys({Ctrl('d')}); }, "Delete of line 31"},
        {"Occamize", Base(), {}, [](Keyboard& k) { k.Go(10); },
         [](Keyboard& k) { k.Keys({F(9), F(5), kEnter, kEsc}); }, "Occamize of line 10, which removed 6 lines"},
        {"New", Base(), {}, [](Keyboard& k) { k.Go(5); },
         [](Keyboard& k) { k.Keys({Ctrl('n')}).NewSystem({{"(p→p)", true}}); }, "New system"},
        {"Load", Base(), {}, [](Keyboard& k) { k.Go(4); },
         [](Keyboard& k) { k.Keys({Ctrl('r'), "OTHER", kEnter}); }, "Load of OTHER"},
    };
    return cases;
}

// Save before and after the command, after Ctrl+U and after Ctrl+Y: the
// file after the undo is the one before, the file after the redo the one
// after, and the rest of the state goes with them.
TEST(History, EveryCommandIsUndoneAndRedoneAsSaveWouldHaveWrittenIt) {
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.name);
        Scenario t(c.lines, c.open);
        WriteFile("OTHER", FormatSystemFile(SystemOf({L("(q→q)", " Axiom", 1, 0, -1)})));
        c.setup(t.k);
        t.k.Save("BEFORE");
        t.Start();
        const State before = StateOf(t.s.program);

        t.k.Snap("before");
        c.command(t.k);
        t.k.Save("AFTER").Snap("after");
        t.Continue();
        const State after = StateOf(t.s.program);
        ASSERT_NE(ReadFile("AFTER"), ReadFile("BEFORE")) << "the command changed nothing";

        t.k.Keys({Ctrl('u')}).Snap("undone").Save("UNDONE");
        t.Continue();
        EXPECT_EQ(ReadFile("UNDONE"), ReadFile("BEFORE"));
        EXPECT_EQ(StateOf(t.s.program), before);

        t.k.Keys({Ctrl('y')}).Snap("redone").Save("REDONE");
        t.Continue();
        EXPECT_EQ(ReadFile("REDONE"), ReadFile("AFTER"));
        EXPECT_EQ(StateOf(t.s.program), after);

        EXPECT_EQ(t.Row("undone", 15), Pad("Undone: " + c.label + "."));
        EXPECT_EQ(t.Row("redone", 15), Pad("Redone: " + c.label + "."));
        // The window shows what it showed; the work line the marked line.
        for (int row = 2; row <= 12; ++row) {
            EXPECT_EQ(t.Row("undone", row), t.Row("before", row)) << "row " << row;
            EXPECT_EQ(t.Row("redone", row), t.Row("after", row)) << "row " << row;
        }
        EXPECT_EQ(t.Row("undone", 13), WorkLine(before));
        EXPECT_EQ(t.Row("redone", 13), WorkLine(after));
        EXPECT_EQ(t.Row("undone", 24), t.Row("before", 24));  // the line count of the main bar
        EXPECT_FALSE(t.s.finished);
    }
}


TEST(History, SaysWhenThereIsNothingToUndoOrRedo) {
    Scenario t(Base());
    // Keys that leave the system as it was add no step: the cursor, a
    // refused Rule 1, Jump, Mem, Save.
    t.k.Go(6).Keys({F(4), kEnter, Ctrl('j'), "3", kEnter, Ctrl('o'), kEnter}).Save("SAVED");
    t.k.Keys({Ctrl('u')}).Snap("nothing to undo").Keys({Ctrl('y')}).Snap("nothing to redo");
    t.Start();
    EXPECT_EQ(t.Row("nothing to undo", 15), Pad("Nothing to undo."));
    EXPECT_EQ(t.Row("nothing to redo", 15), Pad("Nothing to redo."));
    EXPECT_EQ(ReadFile("SAVED"), ReadFile("BASE"));
    EXPECT_EQ(FormatSystemFile(t.s.program.system), ReadFile("BASE"));

    // One step: undone once, then nothing more; redone once, then nothing more.
    t.k.Go(7).Keys({F(4), kEnter, Ctrl('u'), Ctrl('u')}).Snap("undone twice");
    t.k.Keys({Ctrl('y'), Ctrl('y')}).Snap("redone twice");
    t.Continue();
    EXPECT_EQ(t.Row("undone twice", 15), Pad("Nothing to undo."));
    EXPECT_EQ(t.Row("redone twice", 15), Pad("Nothing to redo."));
    EXPECT_EQ(t.s.program.system.lineCount, 12);
}

// Undo after undo walks back through the steps; a change made then takes
// the place of what could have been redone.
TEST(History, ANewChangeAfterAnUndoTakesThePlaceOfTheRedo) {
    Scenario t(Base());
    t.k.Go(7).Keys({F(4), kEnter});           // Rule 1: line 12
    t.k.Go(3, 4).Keys({"s", "y"});            // Change all in line 3
    t.k.Save("TWO").Keys({Ctrl('u'), Ctrl('u')}).Snap("back").Save("NONE");
    t.k.Keys({Ctrl('y')}).Snap("one").Save("ONE");
    t.k.Go(6).Keys({Ctrl('d')}).Save("DELETED");  // Delete instead of the Change all
    t.k.Keys({Ctrl('y')}).Snap("no redo");
    t.k.Keys({Ctrl('u')}).Snap("delete undone").Keys({Ctrl('u')}).Snap("rule undone");
    t.Start();
    EXPECT_EQ(t.Row("back", 15), Pad("Undone: Rule 1, new line 12."));
    EXPECT_EQ(ReadFile("NONE"), ReadFile("BASE"));
    EXPECT_EQ(t.Row("one", 15), Pad("Redone: Rule 1, new line 12."));
    EXPECT_EQ(t.Row("no redo", 15), Pad("Nothing to redo."));
    EXPECT_EQ(t.Row("delete undone", 15), Pad("Undone: Delete of line 6 and 4 lines resting on it."));
    EXPECT_EQ(t.Row("rule undone", 15), Pad("Undone: Rule 1, new line 12."));
    EXPECT_EQ(FormatSystemFile(t.s.program.system), ReadFile("BASE"));
    EXPECT_EQ(t.s.program.history.UndoSteps(), 0u);
    EXPECT_EQ(t.s.program.history.RedoSteps(), 2u);  // Rule 1 and the Delete
    EXPECT_NE(ReadFile("DELETED"), ReadFile("ONE"));
}

// The system is unsaved while it differs from what was last loaded or
// saved, whichever way it came back to it.
TEST(History, TheUnsavedMarkFollowsTheHistory) {
    Scenario t(Base());
    t.Start();
    Program& p = t.s.program;
    const auto step = [&t](std::initializer_list<std::string> keys) {
        t.k.Keys(keys);
        t.Continue();
    };
    EXPECT_FALSE(HasUnsavedWork(p));
    step({Ctrl('d')});  // line 1 and line 11 resting on it
    EXPECT_TRUE(HasUnsavedWork(p));
    step({Ctrl('u')});
    EXPECT_FALSE(HasUnsavedWork(p));
    step({Ctrl('y')});
    EXPECT_TRUE(HasUnsavedWork(p));
    t.k.Save("SHORTER");
    t.Continue();
    EXPECT_FALSE(HasUnsavedWork(p));
    step({Ctrl('u')});  // the history stays through Save
    EXPECT_TRUE(HasUnsavedWork(p));
    EXPECT_EQ(FormatSystemFile(p.system), ReadFile("BASE"));
    step({Ctrl('y')});
    EXPECT_FALSE(HasUnsavedWork(p));
    EXPECT_EQ(FormatSystemFile(p.system), ReadFile("SHORTER"));
}

// Undo of a Load gives the system back under its name, so that Save
// offers the file it came from and not the one loaded over it; redo takes
// the loaded file's name again.
TEST(History, UndoOfALoadGivesBackTheNameOfTheSystem) {
    Scenario t(Base());
    WriteFile("OTHER", FormatSystemFile(SystemOf({L("(q→q)", " Axiom", 1, 0, -1)})));
    t.k.Keys({Ctrl('r'), "OTHER", kEnter, Ctrl('u')}).Snap("undone");
    t.k.Keys({Ctrl('w')}).Snap("offered").Keys({kEsc});
    t.k.Keys({Ctrl('y')}).Snap("redone");
    t.Start();
    EXPECT_EQ(CellsUtf8(t.Shot("undone"), 1, 1, 10), "╔═ BASE ══");
    EXPECT_EQ(t.Row("undone", 15), Pad("Undone: Load of OTHER."));
    EXPECT_EQ(CellsUtf8(t.Shot("offered"), 16, 1, 33), "Enter filename to save: BASE     ");
    EXPECT_EQ(CellsUtf8(t.Shot("redone"), 1, 1, 11), "╔═ OTHER ══");
    EXPECT_EQ(t.s.program.settings.systemName, "OTHER");
    EXPECT_EQ(FormatSystemFile(t.s.program.system), ReadFile("OTHER"));
}

// Ctrl+U while the substitution editor asks for a variable closes the
// editor and undoes the step before it; the keys of the editor are one
// command with the key that opened it.
TEST(History, UndoClosesTheSubstitutionEditor) {
    Scenario t(Base());
    t.k.Go(7).Keys({F(4), kEnter});           // Rule 1: line 12
    t.k.Go(1).Keys({F(5), "r", kEnter, Ctrl('u')}).Snap("undone");
    t.Start();
    Program& p = t.s.program;
    EXPECT_EQ(p.menu.keyMode, 0);
    EXPECT_EQ(p.menu.menuLevel, 0);
    EXPECT_EQ(t.Row("undone", 15), Pad("Undone: Rule 1, new line 12."));
    EXPECT_EQ(t.Row("undone", 17), std::string(80, ' '));
    EXPECT_EQ(t.Row("undone", 18).substr(0, 7), "Def 1: ");
    EXPECT_EQ(t.Row("undone", 24).substr(0, 5), "Def 1");
    EXPECT_EQ(FormatSystemFile(p.system), ReadFile("BASE"));
    // The cursor is where Rule 1 started, on line 7.
    EXPECT_EQ(p.view.topLine + p.view.cursorRow - 2, 7);

    // A whole Rule 2 is one step, undone to where F5 was pressed.
    t.k.Go(1).Keys({F(5), "r", kEnter, "s", kEnter, kEnter}).Go(4).Keys({Ctrl('u')}).Snap("rule two undone");
    t.Continue();
    EXPECT_EQ(t.Row("rule two undone", 15), Pad("Undone: Rule 2, new line 12."));
    EXPECT_EQ(FormatSystemFile(p.system), ReadFile("BASE"));
    EXPECT_EQ(p.view.topLine + p.view.cursorRow - 2, 1);
}

// Undo in the middle of a selection ends it; the block marked before the
// step is marked again.
TEST(History, UndoEndsASelectionAndMarksTheBlockOfBefore) {
    Scenario t(Base());
    t.k.Block(2, 2, 9).Go(6).Keys({Ctrl('d')});
    t.k.Go(3).Keys({Ctrl('b'), kRight, Ctrl('u')});
    t.Start();
    const Program& p = t.s.program;
    EXPECT_EQ(p.view.blockMode, 0);
    EXPECT_EQ(p.view.blockLine, 2);
    EXPECT_EQ(Cp437ToUtf8(p.view.blockText), "(p→(q→r))");
    EXPECT_EQ(Cp437ToUtf8(p.formula.formulaSlots[0]), "(");
    EXPECT_EQ(Cp437ToUtf8(p.formula.formulaSlots[kSlotCount - 1]), "→((p→q)→(p→r)))");
    EXPECT_EQ(CellsUtf8(t.s.screen(), 23, 74, 5), "     ");  // no "Block" blinking on the bar
    EXPECT_EQ(CellsUtf8(t.s.screen(), 13, 1, 10), "   2 ((p→(");
    // The block serves the rules as it did: Def 1 on it.
    t.k.Keys({F(1), kEnter});
    t.Continue();
    EXPECT_EQ(Cp437ToUtf8(p.system.line(12).formula), "((~pv(q→r))→((p→q)→(p→r)))");
}


// A formula of `length` characters that no other pair of (file, line)
// gives: negations before a chain of four letters that spell the pair.
std::string LongFormula(int file, int line, std::size_t length) {
    int code = file * 1000 + line;
    std::string letters;
    for (int i = 0; i < 4; ++i, code /= 21) letters.push_back(static_cast<char>('a' + code % 21));
    const std::string chain = std::string("(") + letters[0] + "→(" + letters[1] + "→(" + letters[2] + "→" +
                              letters[3] + ")))";
    return std::string(length - Cp(chain).size(), '~') + chain;
}

// A system file of `count` axioms, each of the longest formula.
std::string LongSystemFile(int file, int count) {
    std::vector<ProofLine> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(L(LongFormula(file, i, kMaxFormulaLength), " Axiom", i, 0, -1));
    }
    return FormatSystemFile(SystemOf(lines));
}

constexpr int kLongSystem = 990;  // a thousand lines would stop the main loop at the limit

// A hundred Deletes on a system of 990 lines of 254 characters: every step
// is kept, within the budget, and undone one by one down to the file
// loaded, and redone up to the last.
TEST(History, AHundredStepsOfTheLargestSystemsFitIntoTheBudget) {
    Session s;
    WriteFile("LONG", LongSystemFile(0, kLongSystem));
    Keyboard k{s.console};
    k.Keys({"n", kEnter}).Go(kLongSystem);
    for (int i = 0; i < 100; ++i) k.Keys({Ctrl('d'), kUp});
    k.Save("SHORT");
    s.Start("LONG");
    const History& h = s.program.history;
    ASSERT_EQ(s.program.system.lineCount, kLongSystem - 100);
    EXPECT_EQ(h.UndoSteps(), 100u);
    EXPECT_LE(h.Bytes(), History::kBudgetBytes);
    // The texts are kept once: the hundred states take much less than a
    // hundred copies of the system's texts.
    EXPECT_LT(h.Bytes(), 100u * kLongSystem * kMaxFormulaLength / 4);

    k.Keys({Ctrl('u')}).Snap("newest undone");
    for (int i = 1; i < 100; ++i) k.Keys({Ctrl('u')});
    k.Snap("all undone").Keys({Ctrl('u')}).Snap("nothing left").Save("LONG AGAIN");
    s.Continue();
    EXPECT_EQ(RowUtf8(s.console.snaps.at("all undone"), 15), Pad("Undone: Delete of line 990."));
    EXPECT_EQ(RowUtf8(s.console.snaps.at("nothing left"), 15), Pad("Nothing to undo."));
    EXPECT_EQ(ReadFile("LONG AGAIN"), ReadFile("LONG"));
    EXPECT_EQ(h.RedoSteps(), 100u);

    for (int i = 0; i < 100; ++i) k.Keys({Ctrl('y')});
    k.Snap("all redone").Save("SHORT AGAIN");
    s.Continue();
    // The newest step first undone is the last one redone.
    const std::string newest = RowUtf8(s.console.snaps.at("newest undone"), 15);
    ASSERT_EQ(newest.substr(0, 23), "Undone: Delete of line ");
    EXPECT_EQ(RowUtf8(s.console.snaps.at("all redone"), 15), "Redone" + newest.substr(6));
    EXPECT_EQ(ReadFile("SHORT AGAIN"), ReadFile("SHORT"));
}

// Loads of large systems that share no text: the states pass the budget
// and the oldest go first. What is left is undone back to the oldest state
// kept, which is the system one of the later Loads replaced.
TEST(History, PastTheBudgetTheOldestStatesGoFirst) {
    constexpr int kLoads = 45;
    Session s;
    Keyboard k{s.console};
    k.Keys({"n", kEnter});
    for (int file = 1; file <= kLoads; ++file) {
        const std::string name = "F" + std::to_string(file);
        WriteFile(name, LongSystemFile(file, kLongSystem));
        k.Keys({Ctrl('r')}).Formula(name).Keys({kEnter});
    }
    WriteFile("F0", LongSystemFile(0, kLongSystem));
    s.Start("F0");
    const History& h = s.program.history;
    ASSERT_EQ(FormatSystemFile(s.program.system), ReadFile("F" + std::to_string(kLoads)));
    EXPECT_LE(h.Bytes(), History::kBudgetBytes);
    const std::size_t kept = h.UndoSteps();
    EXPECT_LT(kept, static_cast<std::size_t>(kLoads));
    EXPECT_GT(kept, 20u);  // each state holds a quarter of a mebibyte of its own texts

    for (std::size_t i = 0; i < kept; ++i) k.Keys({Ctrl('u')});
    k.Snap("oldest").Keys({Ctrl('u')}).Snap("nothing left");
    s.Continue();
    const std::string oldest = "F" + std::to_string(kLoads - static_cast<int>(kept));
    EXPECT_EQ(FormatSystemFile(s.program.system), ReadFile(oldest));
    EXPECT_EQ(s.program.settings.systemName, oldest);
    EXPECT_EQ(RowUtf8(s.console.snaps.at("oldest"), 15),
              Pad("Undone: Load of F" + std::to_string(kLoads - static_cast<int>(kept) + 1) + "."));
    EXPECT_EQ(RowUtf8(s.console.snaps.at("nothing left"), 15), Pad("Nothing to undo."));
    EXPECT_LE(h.Bytes(), History::kBudgetBytes);
}

}  // namespace
}  // namespace corvane::test
