// Systems the editor's commands build, saved through Save and checked
// again line by line: whatever the commands write, the checker accepts, and
// a record edited by hand is rejected where it was edited.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editor/system_edit.h"
#include "logic/check/check.h"
#include "logic/files/system_file.h"
#include "logic/language/code_page.h"
#include "logic/rules/conditional_proof.h"
#include "support/keyboard.h"
#include "support/session.h"

namespace corvane::test {
namespace {

ProofLine L(const std::string& formula, const std::string& justification, int ref1, int ref2, int scope) {
    return ProofLine{Cp(formula), Cp(justification), ref1, ref2, scope};
}

// Lines as readable text, for comparisons whose failures can be read.
std::vector<std::string> Texts(const std::vector<ProofLine>& lines) {
    std::vector<std::string> out;
    for (const ProofLine& l : lines) {
        out.push_back(Cp437ToUtf8(l.formula) + " |" + Cp437ToUtf8(l.justification) + " | " + std::to_string(l.ref1) +
                      " " + std::to_string(l.ref2) + " " + std::to_string(l.scope));
    }
    return out;
}

// One record of a system file as Save writes it, from UTF-8 texts.
std::string Record(const std::string& formula, int ref1, int ref2, int scope, const std::string& justification) {
    auto forFile = [](const std::string& utf8) {
        std::string text = Cp(utf8);
        for (char& c : text) {
            if (c == '\x1A') c = '>';
        }
        return text;
    };
    return "\"" + forFile(formula) + "\"," + std::to_string(ref1) + "," + std::to_string(ref2) + "," +
           std::to_string(scope) + ",\"" + forFile(justification) + "\"\r\n";
}

// The records of a file, each with its CR LF.
std::vector<std::string> RecordsOf(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 2;
        out.push_back(bytes.substr(start, next - start));
        start = next;
    }
    return out;
}

std::string Joined(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) out += r;
    return out;
}

// A fault as the test compares it: the line and the kind of line named.
struct Fault {
    int line;
    std::string justification;
    bool operator==(const Fault&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fault& f) { return out << f.line << " " << f.justification; }

std::vector<Fault> FaultsOf(const SystemCheck& check) {
    std::vector<Fault> out;
    for (const LineFault& f : check.faults) out.push_back({f.line, f.justification});
    return out;
}

// What the checker says about the bytes of a system file, the reasons of
// the faults for the failure message.
struct Verdict {
    SystemCheck check;
    std::vector<Fault> faults;
    std::string reasons;
};

Verdict CheckFile(const std::string& bytes) {
    SystemFileRefusal refusal;
    const auto lines = ParseSystemFile(bytes, &refusal);
    Verdict v;
    EXPECT_TRUE(lines.has_value()) << "record " << refusal.record << ": " << refusal.reason;
    if (!lines) return v;
    v.check = CheckLines(*lines);
    v.faults = FaultsOf(v.check);
    for (const LineFault& f : v.check.faults) {
        v.reasons += "\n  line " + std::to_string(f.line) + " " + f.justification + ": " + Cp437ToUtf8(f.reason);
    }
    return v;
}

// Saves the session's system through the Save command and gives the bytes
// of the file it wrote; they read back as the lines the editor holds.
std::string SaveThroughTheCommand(Session& s, const std::string& name) {
    Keyboard{s.console}.Save(name);
    s.Continue();
    const std::string bytes = ReadFile(s.dir.path() / name);
    const auto lines = ParseSystemFile(bytes);
    EXPECT_TRUE(lines.has_value()) << name;
    if (lines) {
        EXPECT_EQ(Texts(*lines), Texts(LinesOf(s.program.system))) << name;
    }
    return bytes;
}

// ---------------------------------------------------------------------------
// The system that uses every rule

// Every rule once: the axioms, then each command on the lines before it,
// then two conditional proofs, one inside the other, opened and closed in
// order.
void EveryRule(Keyboard& k) {
    k.NewSystem({{"(p→(q→(p+q)))", true},
                 {"((p→q)→((r→p)→(r→q)))", true},
                 {"(p→q)", false},
                 {"p", false},
                 {"(r=q)", false},
                 {"(Ex)φx", false}});
    k.RuleOne(3);                 // 7
    k.RuleTwo(3, {"q", "r"});     // 8
    k.DerivedRule(1, 3, 8);       // 9, 10, 11
    k.DerivedRule(2, 4, 7);       // 12, 13, 14
    k.Definition(1, 3, 1, 5);     // 15
    k.Definition(2, 14, 1, 5);    // 16
    k.Definition(3, 5, 1, 5);     // 17
    k.Definition(4, 6, 1, 4);     // 18
    k.Replace(5, 7, 1, 1);        // 19
    k.Replace(5, 19, 1, 1);       // 20
    k.RuleThree(6, "x");          // 21
    k.CPon("(s→t)", false);       // 22
    k.CPon("s", false);           // 23
    k.RuleOne(22);                // 24
    k.DerivedRule(2, 23, 24);     // 25, 26, 27
    k.CPoff();                    // 28
    k.CPoff();                    // 29
}

const std::vector<ProofLine>& EveryRuleLines() {
    static const std::vector<ProofLine> lines = {
        L("(p→(q→(p+q)))", " Axiom", 1, 0, -1),             // 1
        L("((p→q)→((r→p)→(r→q)))", " Axiom", 2, 0, -1),    // 2
        L("(p→q)", " Axiom", 3, 0, -1),                     // 3
        L("p", " Axiom", 4, 0, -1),                         // 4
        L("(r=q)", " Axiom", 5, 0, -1),                     // 5
        L("(Ex)φx", " Axiom", 6, 0, -1),                    // 6
        L("q", " R1", 3, 4, 0),                             // 7
        L("(q→r)", " p/q; q/r", 3, 0, 0),                   // 8
        L("((q→r)→((p→q)→(p→r)))", " p/q; q/r; r/p", 2, 0, 0),  // 9
        L("((p→q)→(p→r))", " R1", 9, 8, 0),                 // 10
        L("(p→r)", " R1", 10, 3, 0),                        // 11
        L("(q→(p→(q+p)))", " p/q; q/p", 1, 0, 0),           // 12
        L("(p→(q+p))", " R1", 12, 7, 0),                    // 13
        L("(q+p)", " R1", 13, 4, 0),                        // 14
        L("(~pvq)", " D1", 3, 0, 0),                        // 15
        L("~(~qv~p)", " D2", 14, 0, 0),                     // 16
        L("((r→q)+(q→r))", " D3", 5, 0, 0),                 // 17
        L("~(x)~φx", " D4", 6, 0, 0),                       // 18
        L("r", " RR", 5, 7, 0),                             // 19
        L("q", " RR", 5, 19, 0),                            // 20
        L("(x)(Ex)φx", " R3", 6, 0, 0),                     // 21
        L("(s→t)", " HP", 22, 0, 1),                        // 22
        L("s", " HP", 23, 0, 1),                            // 23
        L("t", " R1", 22, 23, 23),                          // 24
        L("(t→(s→(t+s)))", " p/t; q/s", 1, 0, 23),          // 25
        L("(s→(t+s))", " R1", 25, 24, 23),                  // 26
        L("(t+s)", " R1", 26, 23, 23),                      // 27
        L("(s→(t+s))", " RCP", 23, 27, 2),                  // 28
        L("((s→t)→(s→(t+s)))", " RCP", 22, 28, -2),         // 29
    };
    return lines;
}

// The system built with every rule, at the main bar.
struct EveryRuleSession {
    Session s;
    EveryRuleSession() {
        Keyboard k{s.console};
        EveryRule(k);
        s.Start();
    }
};

TEST(RoundTrip, EveryRuleAsTheCommandsWriteItIsAccepted) {
    EveryRuleSession e;
    ASSERT_EQ(Texts(LinesOf(e.s.program.system)), Texts(EveryRuleLines()));
    ASSERT_EQ(e.s.program.system.hypothesisDepth, 0);
    const Verdict v = CheckFile(SaveThroughTheCommand(e.s, "ALL"));
    EXPECT_EQ(v.faults, std::vector<Fault>{}) << v.reasons;
    EXPECT_EQ(v.check.lines, 29);
    EXPECT_EQ(v.check.axioms, 6);
    EXPECT_EQ(v.check.hypotheses, 2);
}

// Systems the commands write in other ways than by appending each line
// once: a derived line placed where the user puts it, an axiom entered
// after the last axiom with every later line and reference moving down,
// proofs opened at lines 1 and 2 (whose scopes read like the hypothesis
// and discharge marks), a discharge deleted so that its proof is open
// again, proofs left open across a Save and a Load, the definitions
// backwards, the second case of DR 1 on a variant
// of its template, and Rule 3 under a hypothesis that binds its variable.
TEST(RoundTrip, SystemsWrittenInOtherWaysAreAccepted) {
    struct Case {
        const char* name;
        std::function<void(Keyboard&)> keys;
        std::vector<ProofLine> lines;
    };
    const std::vector<Case> cases = {
        {"LinesPlacedAboveLaterOnes",
         [](Keyboard& k) {
             k.NewSystem({{"(p→q)", false}, {"p", false}});
             k.CPon("r", false);     // 3
             k.RuleOne(1);           // 4 q
             k.CPon("s", false);     // 5
             k.RuleOne(1);           // 6 q
             k.CPoff();              // 7 (s→q)
             k.RuleOneAt(1, 4);      // q at 4, above the first line of the outer proof
             k.RuleOneAt(1, 7);      // q at 7, between the inner hypothesis (now 6) and its line
             k.MoreAxioms({{"(p→u)", false}});  // 3, the open hypothesis with the rest one down
             k.CPoff();              // 12
             k.RuleOneAt(3, 4);      // u at 4, above the outer hypothesis
         },
         {
             L("(p→q)", " Axiom", 1, 0, -1),     // 1
             L("p", " Axiom", 2, 0, -1),         // 2
             L("(p→u)", " Axiom", 3, 0, -1),     // 3
             L("u", " R1", 3, 2, 0),             // 4
             L("r", " HP", 5, 0, 1),             // 5
             L("q", " R1", 1, 2, 5),             // 6
             L("q", " R1", 1, 2, 5),             // 7
             L("s", " HP", 8, 0, 1),             // 8
             L("q", " R1", 1, 2, 5),             // 9
             L("q", " R1", 1, 2, 8),             // 10
             L("(s→q)", " RCP", 8, 10, 2),       // 11
             L("(r→(s→q))", " RCP", 5, 11, -2),  // 12
         }},
        {"ProofsOpenedAtLinesOneAndTwo",
         [](Keyboard& k) {
             k.Keys({"y", kEnter});
             k.CPon("(p→q)", false).CPon("p", false);
             k.RuleOne(1).CPoff().CPon("r", false).CPoff();
             k.MoreAxioms({{"(p→p)", true}});  // above them all
             k.CPoff();
             k.Go(1).Keys({F(5)}).Formula("(p→q)").Keys({kEnter, "2", kEnter});  // Rule 2 placed at 2
         },
         {
             L("(p→p)", " Axiom", 1, 0, -1),               // 1
             L("((p→q)→(p→q))", " p/(p→q)", 1, 0, 0),      // 2
             L("(p→q)", " HP", 3, 0, 1),                   // 3
             L("p", " HP", 4, 0, 1),                       // 4
             L("q", " R1", 3, 4, 4),                       // 5
             L("(p→q)", " RCP", 4, 5, 2),                  // 6
             L("r", " HP", 7, 0, 1),                       // 7
             L("(r→r)", " RCP", 7, 7, 2),                  // 8
             L("((p→q)→(r→r))", " RCP", 3, 8, -2),         // 9
         }},
        {"AnInnerDischargeDeletedWhileTheOuterProofIsOpen",
         [](Keyboard& k) {
             k.NewSystem({{"(p→q)", false}, {"p", false}});
             k.CPon("r", false).CPon("s", false).RuleOne(1).CPoff();  // 3 r, 4 s, 5 q, 6 (s→q)
             k.RuleOne(1);                                            // 7 q in the outer proof
             k.Delete(6);                                             // the proof of s is open again
             k.CPoff().CPoff();                                       // and closed on the last line
         },
         {
             L("(p→q)", " Axiom", 1, 0, -1),     // 1
             L("p", " Axiom", 2, 0, -1),         // 2
             L("r", " HP", 3, 0, 1),             // 3
             L("s", " HP", 4, 0, 1),             // 4
             L("q", " R1", 1, 2, 4),             // 5
             L("q", " R1", 1, 2, 3),             // 6
             L("(s→q)", " RCP", 4, 6, 2),        // 7
             L("(r→(s→q))", " RCP", 3, 7, -2),   // 8
         }},
        {"ProofsLeftOpenSavedLoadedAndClosed",
         [](Keyboard& k) {
             k.NewSystem({{"(p→(q→(p+q)))", true}, {"(p→q)", false}});
             k.CPon("p", false).CPon("r", false).RuleOne(2);   // 3, 4, 5
             k.Save("OPEN").Keys({Ctrl('r'), "OPEN", kEnter});  // Load gives the open proofs back
             k.DerivedRule(2, 4, 5);                            // 6, 7, 8
             k.CPoff().CPoff();                                 // 9, 10
         },
         {
             L("(p→(q→(p+q)))", " Axiom", 1, 0, -1),   // 1
             L("(p→q)", " Axiom", 2, 0, -1),           // 2
             L("p", " HP", 3, 0, 1),                   // 3
             L("r", " HP", 4, 0, 1),                   // 4
             L("q", " R1", 2, 3, 4),                   // 5
             L("(q→(r→(q+r)))", " p/q; q/r", 1, 0, 4), // 6
             L("(r→(q+r))", " R1", 6, 5, 4),           // 7
             L("(q+r)", " R1", 7, 4, 4),               // 8
             L("(r→(q+r))", " RCP", 4, 8, 2),          // 9
             L("(p→(r→(q+r)))", " RCP", 3, 9, -2),     // 10
         }},
        {"DefinitionsBackwardsTheSecondCaseOfDerivedRuleOneAndBoundVariables",
         [](Keyboard& k) {
             k.NewSystem({{"((a→b)→((b→c)→(a→c)))", true}, {"(p→q)", false}, {"(q→r)", false},
                          {"(~~pvq)", false}, {"~(~pv~q)", false}, {"((p→q)+(q→p))", false}, {"~(x)~φx", false},
                          {"((p+q)→r)", false}, {"(φx→σy)", false}, {"((x)φx→φx)", true}});
             k.DerivedRule(1, 3, 2);     // 11, 12, 13 by the variant of template 2
             k.Definition(1, 4, 1, 7);   // 14
             k.Definition(2, 5, 1, 8);   // 15
             k.Definition(3, 6, 1, 13);  // 16
             k.Definition(4, 7, 1, 5);   // 17
             k.Definition(2, 8, 2, 5);   // 18, on a part of the line
             k.RuleThree(9, "y");        // 19
             k.RuleThree(19, "x");       // 20
             k.CPon("(x)φx", false);     // 21
             k.RuleOne(10);              // 22
             k.RuleThree(22, "x");       // 23, x bound in the hypothesis
             k.CPoff();                  // 24
         },
         {
             L("((a→b)→((b→c)→(a→c)))", " Axiom", 1, 0, -1),   // 1
             L("(p→q)", " Axiom", 2, 0, -1),                    // 2
             L("(q→r)", " Axiom", 3, 0, -1),                    // 3
             L("(~~pvq)", " Axiom", 4, 0, -1),                  // 4
             L("~(~pv~q)", " Axiom", 5, 0, -1),                 // 5
             L("((p→q)+(q→p))", " Axiom", 6, 0, -1),            // 6
             L("~(x)~φx", " Axiom", 7, 0, -1),                  // 7
             L("((p+q)→r)", " Axiom", 8, 0, -1),                // 8
             L("(φx→σy)", " Axiom", 9, 0, -1),                  // 9
             L("((x)φx→φx)", " Axiom", 10, 0, -1),              // 10
             L("((p→q)→((q→r)→(p→r)))", " a/p; b/q; c/r", 1, 0, 0),  // 11
             L("((q→r)→(p→r))", " R1", 11, 2, 0),               // 12
             L("(p→r)", " R1", 12, 3, 0),                       // 13
             L("(~p→q)", " D1", 4, 0, 0),                       // 14
             L("(p+q)", " D2", 5, 0, 0),                        // 15
             L("(p=q)", " D3", 6, 0, 0),                        // 16
             L("(Ex)φx", " D4", 7, 0, 0),                       // 17
             L("(~(~pv~q)→r)", " D2", 8, 0, 0),                 // 18
             L("(y)(φx→σy)", " R3", 9, 0, 0),                   // 19
             L("(x)(y)(φx→σy)", " R3", 19, 0, 0),               // 20
             L("(x)φx", " HP", 21, 0, 1),                       // 21
             L("φx", " R1", 10, 21, 21),                        // 22
             L("(x)φx", " R3", 22, 0, 21),                      // 23
             L("((x)φx→(x)φx)", " RCP", 21, 23, -2),            // 24
         }},
    };
    for (const Case& c : cases) {
        Session s;
        Keyboard k{s.console};
        c.keys(k);
        s.Start();
        ASSERT_EQ(s.console.KeysLeft(), 0U) << c.name;
        ASSERT_EQ(Texts(LinesOf(s.program.system)), Texts(c.lines)) << c.name;
        const Verdict v = CheckFile(SaveThroughTheCommand(s, "OTHER"));
        EXPECT_EQ(v.faults, std::vector<Fault>{}) << c.name << v.reasons;
        EXPECT_EQ(v.check.lines, static_cast<int>(c.lines.size())) << c.name;
    }
}

// Delete and Occamize renumber what is left; the lines they leave are
// accepted as they stand.
TEST(RoundTrip, WhatDeleteAndOccamizeLeaveIsAccepted) {
    struct Case {
        const char* name;
        std::function<void(Keyboard&)> edit;
        std::vector<std::string> left;  // the justifications of the lines left, in order
    };
    const std::vector<Case> cases = {
        // Line 7 takes 13 and 19 with it, and through them 14, 16 and 20.
        {"DeleteALineWithDependants", [](Keyboard& k) { k.Delete(7); },
         {" Axiom", " Axiom", " Axiom", " Axiom", " Axiom", " Axiom", " p/q; q/r", " p/q; q/r; r/p", " R1", " R1",
          " p/q; q/p", " D1", " D3", " D4", " R3", " HP", " HP", " R1", " p/t; q/s", " R1", " R1", " RCP", " RCP"}},
        // The outer discharge rests on the proofs and on the template of DR 2.
        {"OccamizeTheLastLine", [](Keyboard& k) { k.Occamize(29); },
         {" Axiom", " HP", " HP", " R1", " p/t; q/s", " R1", " R1", " RCP", " RCP"}},
        // The conclusion of DR 1 keeps neither the other axioms nor anything after it.
        {"OccamizeTheConclusionOfDerivedRuleOne", [](Keyboard& k) { k.Occamize(11); },
         {" Axiom", " Axiom", " p/q; q/r", " p/q; q/r; r/p", " R1", " R1"}},
        // The axiom p and what rests on it, then everything not used by the
        // last line.
        {"DeleteAnAxiomThenOccamize", [](Keyboard& k) { k.Delete(4).Occamize(22); },
         {" Axiom", " HP", " HP", " R1", " p/t; q/s", " R1", " R1", " RCP", " RCP"}},
    };
    for (const Case& c : cases) {
        EveryRuleSession e;
        Keyboard k{e.s.console};
        c.edit(k);
        e.s.Continue();
        std::vector<std::string> left;
        for (const ProofLine& line : LinesOf(e.s.program.system)) left.push_back(Cp437ToUtf8(line.justification));
        ASSERT_EQ(left, c.left) << c.name;
        const Verdict v = CheckFile(SaveThroughTheCommand(e.s, "EDITED"));
        EXPECT_EQ(v.faults, std::vector<Fault>{}) << c.name << v.reasons;
        EXPECT_EQ(v.check.lines, static_cast<int>(c.left.size())) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Lines changed after they were written

// Change all renames a letter in one line in place, so it is taken only
// where that line and every line resting on it still follow, as the
// checker judges them: otherwise it is refused, naming the first line that
// would break, and nothing changes.
TEST(RoundTrip, ChangeAllOnlyWhereEveryLineStillFollows) {
    struct Case {
        const char* name;
        int line, pos;
        const char* letter;
        int broken;  // the line named; 0: the change is made
        const char* changed;  // the line's formula afterwards
    };
    const std::vector<Case> cases = {
        // The antecedent of 7 (and of 14, the second detachment of DR 2).
        {"TheAxiomP", 4, 1, "u", 7, "p"},
        // 7 detaches q no more, and 8, 11 and 15 would fail too.
        {"TheImplication", 3, 4, "u", 7, "(p→q)"},
        // The list is renamed with the formula: line 8 stays an instance of
        // line 3, but the detachment from it fails.
        {"ASubstitutionLine", 8, 4, "u", 10, "(q→r)"},
        // Renamed in the list as well, q on the left of "q/r" no longer
        // names the variable of line 3: line 8 itself fails.
        {"ASubstitutionLineOnALetterItsListSubstitutes", 8, 2, "u", 8, "(q→r)"},
        {"AGeneralisation", 21, 2, "y", 21, "(x)(Ex)φx"},
        {"AnIndividualVariable", 6, 3, "y", 18, "(Ex)φx"},
        // The detachments from the inner hypothesis.
        {"TheInnerHypothesis", 23, 1, "u", 24, "s"},
        // The outer hypothesis: the detachment of line 24 from it.
        {"TheOuterHypothesis", 22, 2, "u", 24, "(s→t)"},
    };
    for (const Case& c : cases) {
        EveryRuleSession e;
        const std::vector<ProofLine> before = LinesOf(e.s.program.system);
        Keyboard{e.s.console}.Go(c.line, c.pos).Keys({c.letter}).Snap("shown").Keys({"y"});
        e.s.Continue();
        const Screen& shown = e.s.console.snaps.at("shown");
        ASSERT_EQ(Cp437ToUtf8(e.s.program.system.line(c.line).formula), c.changed) << c.name;
        if (c.broken != 0) {
            EXPECT_EQ(shown.RowText(15).rfind("Cannot change all ", 0), 0u) << c.name;
            const std::string named = "Line " + std::to_string(c.broken) + " would no longer follow. ";
            EXPECT_EQ(shown.RowText(16).substr(0, named.size()), named) << c.name;
            EXPECT_EQ(LinesOf(e.s.program.system), before) << c.name;
        }
        const Verdict v = CheckFile(SaveThroughTheCommand(e.s, "CHANGED"));
        EXPECT_EQ(v.faults, std::vector<Fault>{}) << c.name << v.reasons;
    }
}

// Where the renamed line and what rests on it still follow, the change is
// made: a letter that only a replacement brought in.
TEST(RoundTrip, ChangeAllOfALetterAReplacementBroughtIn) {
    Session s;
    Keyboard k{s.console};
    k.NewSystem({{"(p→q)", false}});
    k.Go(1).Keys({F(5)}).Formula("r").Keys({kEnter, kEnter, kEnter});  // 2 (r→q) p/r
    k.Go(2, 2).Keys({"s", "y"});
    s.Start();
    ASSERT_EQ(s.program.system.lineCount, 2);
    EXPECT_EQ(LinesOf(s.program.system)[1], L("(s→q)", " p/s", 1, 0, 0));
    const Verdict v = CheckFile(SaveThroughTheCommand(s, "RENAMED"));
    EXPECT_EQ(v.faults, std::vector<Fault>{}) << v.reasons;
}

// One record of the saved file edited by hand: rejected at the line edited,
// or, when lines were taken out, at the first line that names the wrong
// line since.
TEST(RoundTrip, ARecordEditedInTheFileIsRejectedWhereItWasEdited) {
    struct Case {
        const char* name;
        int record;
        std::string before;  // the record as Save wrote it
        std::string after;   // empty: the record is taken out
        std::vector<Fault> faults;
    };
    const std::vector<Case> cases = {
        {"FormulaOfADetachment", 11, Record("(p→r)", 10, 3, 0, " R1"), Record("(p→s)", 10, 3, 0, " R1"), {{11, "R1"}}},
        {"FormulaOfADischarge", 29, Record("((s→t)→(s→(t+s)))", 22, 28, -2, " RCP"),
         Record("((s→t)→(s→t))", 22, 28, -2, " RCP"), {{29, "RCP"}}},
        {"FormulaOfADefinition", 17, Record("((r→q)+(q→r))", 5, 0, 0, " D3"),
         Record("((r→q)+(r→q))", 5, 0, 0, " D3"), {{17, "D3"}}},
        // Line 20 holds q as line 7 does, but stands after line 13.
        {"ReferenceToALaterLine", 13, Record("(p→(q+p))", 12, 7, 0, " R1"), Record("(p→(q+p))", 12, 20, 0, " R1"),
         {{13, "R1"}}},
        {"ReferenceToItself", 8, Record("(q→r)", 3, 0, 0, " p/q; q/r"), Record("(q→r)", 8, 0, 0, " p/q; q/r"),
         {{8, "R2"}}},
        {"RuleOneCalledReplacement", 7, Record("q", 3, 4, 0, " R1"), Record("q", 3, 4, 0, " RR"), {{7, "RR"}}},
        {"DefinitionOneCalledTwo", 15, Record("(~pvq)", 3, 0, 0, " D1"), Record("(~pvq)", 3, 0, 0, " D2"),
         {{15, "D2"}}},
        {"ASubstitutionListChanged", 8, Record("(q→r)", 3, 0, 0, " p/q; q/r"), Record("(q→r)", 3, 0, 0, " p/q; q/s"),
         {{8, "R2"}}},
        {"GeneralisationCalledRuleOne", 21, Record("(x)(Ex)φx", 6, 0, 0, " R3"), Record("(x)(Ex)φx", 6, 0, 0, " R1"),
         {{21, "R1"}}},
        // Axioms stand only at the top of a system.
        {"ADetachmentCalledAnAxiom", 7, Record("q", 3, 4, 0, " R1"), Record("q", 3, 4, 0, " Axiom"), {{7, "Axiom"}}},
        // Without the inner discharge the outer one closes a proof while
        // the inner is still open.
        {"TheInnerDischargeTakenOut", 28, Record("(s→(t+s))", 23, 27, 2, " RCP"), "", {{28, "RCP"}}},
    };
    EveryRuleSession e;
    const std::vector<std::string> saved = RecordsOf(SaveThroughTheCommand(e.s, "ALL"));
    ASSERT_EQ(saved.size(), 29U);
    for (const Case& c : cases) {
        std::vector<std::string> records = saved;
        const auto at = records.begin() + (c.record - 1);
        ASSERT_EQ(*at, c.before) << c.name;
        if (c.after.empty()) {
            records.erase(at);
        } else {
            *at = c.after;
        }
        const Verdict v = CheckFile(Joined(records));
        EXPECT_EQ(v.faults, c.faults) << c.name << v.reasons;
    }

    // A derived line taken out: every later line that named a line after it
    // names the wrong one now; the first is the detachment that was line
    // 10, whose major premise is now itself.
    std::vector<std::string> records = saved;
    records.erase(records.begin() + 6);
    const Verdict v = CheckFile(Joined(records));
    ASSERT_FALSE(v.faults.empty());
    EXPECT_EQ(v.faults.front(), (Fault{9, "R1"})) << v.reasons;
}

// ---------------------------------------------------------------------------
// What a command refuses, the checker rejects

// Twelve axioms for the commands to refuse, none but the first two a
// tautology.
void RefusalAxioms(Keyboard& k) {
    k.NewSystem({{"(p→(q→(p+q)))", true},            // 1 the template of DR 2
                 {"((p→q)→((r→p)→(r→q)))", true},    // 2 the template of DR 1
                 {"(p→q)", false},                   // 3
                 {"p", false},                       // 4
                 {"(pvq)", false},                   // 5
                 {"(~pv~q)", false},                 // 6
                 {"((p→q)+(r→p))", false},           // 7
                 {"~(x)φx", false},                  // 8
                 {"~(r=q)", false},                  // 9
                 {"(Fx→p)", false},                  // 10
                 {"(r→s)", false},                   // 11
                 {"(φx→p)", false}});                // 12
}

// The axioms and a proof closed again: 13 t HP, 14 (t→t) RCP.
void RefusalAxiomsAndAClosedProof(Keyboard& k) {
    RefusalAxioms(k);
    k.CPon("t", false).CPoff();
}

// For each rule a command that refuses, with the screen's word for it, and
// the line it would have written, made by hand and appended to the saved
// file. Where the command writes several lines (the derived rules), the
// lines before the one it cannot license are appended as well: they are
// accepted, and the fault is the line the command would not write.
TEST(RoundTrip, ALineTheEditorRefusesIsRejected) {
    struct Case {
        const char* name;
        std::function<void(Keyboard&)> setup;
        std::function<void(Keyboard&)> refused;  // snaps "refused" while the refusal is shown
        int row;                                 // where the refusal shows
        std::string shown;                       // empty: the row stays blank
        std::vector<std::string> appended;
        Fault fault;
    };
    const std::string kBlank;
    const std::vector<Case> cases = {
        {"RuleOneOnANonImplication", RefusalAxioms,
         [](Keyboard& k) { k.Go(4).Keys({F(4)}).Snap("refused").Keys({kEnter}); }, 15, "Cannot perform Rule 1.",
         {Record("q", 4, 4, 0, " R1")}, {13, "R1"}},
        {"RuleOneWithTheAntecedentInAClosedProof", RefusalAxiomsAndAClosedProof,
         [](Keyboard& k) { k.Go(14).Keys({F(4)}).Snap("refused").Keys({kEnter}); }, 15, "Cannot find: t",
         {Record("t", 14, 13, 0, " R1")}, {15, "R1"}},
        // Rule 2 on a line of a closed proof does nothing at all.
        {"RuleTwoOnALineOfAClosedProof", RefusalAxiomsAndAClosedProof,
         [](Keyboard& k) { k.Go(13).Keys({F(5)}).Snap("refused"); }, 17, kBlank, {Record("r", 13, 0, 0, " t/r")},
         {15, "R2"}},
        // A sentence letter for a schematic letter: asked again, the entry kept.
        {"RuleTwoWithASentenceLetterForASchematicOne", RefusalAxioms,
         [](Keyboard& k) { k.Go(12).Keys({F(5), "q", kEnter}).Snap("refused").Keys({kEsc}); }, 19, "└>q■",
         {Record("(q→p)", 12, 0, 0, " φx/q")}, {13, "R2"}},
        {"RuleTwoWithAReplacementThatIsNoFormula", RefusalAxioms,
         [](Keyboard& k) { k.Go(3).Keys({F(5), "(q", kEnter}).Snap("refused").Keys({kEnter, kEsc}); }, 16,
         "Line is improperly bracketed or missing logical operator.", {Record("((q→q)", 3, 0, 0, " p/(q")},
         {13, "R2"}},
        {"DefinitionOneOnADisjunctionWithoutNegation", RefusalAxioms,
         [](Keyboard& k) { k.Block(5, 1, 5).Keys({F(1)}).Snap("refused").Keys({kEnter}); }, 15,
         "Cannot perform Definition 1.", {Record("(p→q)", 5, 0, 0, " D1")}, {13, "D1"}},
        {"DefinitionTwoWithoutTheOuterNegation", RefusalAxioms,
         [](Keyboard& k) { k.Block(6, 1, 7).Keys({F(2)}).Snap("refused").Keys({kEnter}); }, 15,
         "Cannot perform Definition 2.", {Record("(p+q)", 6, 0, 0, " D2")}, {13, "D2"}},
        {"DefinitionThreeOnImplicationsThatDoNotMirror", RefusalAxioms,
         [](Keyboard& k) { k.Block(7, 1, 13).Keys({F(3)}).Snap("refused").Keys({kEnter}); }, 15,
         "Cannot perform Definition 3.", {Record("(p=q)", 7, 0, 0, " D3")}, {13, "D3"}},
        {"DefinitionFourOnAUniversalWithoutTheSecondNegation", RefusalAxioms,
         [](Keyboard& k) { k.Block(8, 1, 4).Keys({F(8), F(1)}).Snap("refused").Keys({kEnter, kEsc}); }, 15,
         "Cannot perform Definition 4.", {Record("(Ex)φx", 8, 0, 0, " D4")}, {13, "D4"}},
        {"ReplacementByANegatedEquivalence", RefusalAxioms,
         [](Keyboard& k) { k.Block(3, 4, 1).Go(9).Keys({F(8), F(5)}).Snap("refused").Keys({kEnter, kEsc}); }, 15,
         "Cannot perform Rule of Replacement.", {Record("(p→r)", 9, 3, 0, " RR")}, {13, "RR"}},
        {"RuleThreeWithoutASchematicVariable", RefusalAxioms,
         [](Keyboard& k) { k.Go(10).Keys({F(8), F(2)}).Snap("refused").Keys({kEnter, kEsc}); }, 15,
         "Cannot perform Rule 3.", {Record("(x)(Fx→p)", 10, 0, 0, " R3")}, {13, "R3"}},
        {"RuleThreeOverAVariableFreeInAnOpenHypothesis",
         [](Keyboard& k) {
             RefusalAxioms(k);
             k.CPon("φx", false);  // 13, left open
         },
         [](Keyboard& k) { k.Go(13).Keys({F(8), F(2), "x"}).Snap("refused").Keys({kEnter, kEsc}); }, 15,
         "RCP conflict.  Variable-x is hypothesized free in line 13", {Record("(x)φx", 13, 0, 13, " R3")},
         {14, "R3"}},
        // (p→q) and (r→s) chain neither way. The instance of template 1
        // that would join them and the first detachment from it are lines
        // of their own rules; the conclusion lacks its antecedent (p→r).
        {"DerivedRuleOneOnLinesThatDoNotChain", RefusalAxioms,
         [](Keyboard& k) { k.Block(3, 1, 1).Go(11).Keys({F(6)}).Snap("refused").Keys({kEnter}); }, 15,
         "Selected lines do not satisfy conditions of DR 1.",
         {Record("((r→s)→((p→r)→(p→s)))", 2, 0, 0, " p/r; q/s; r/p"), Record("((p→r)→(p→s))", 13, 11, 0, " R1"),
          Record("(p→s)", 14, 3, 0, " R1")},
         {15, "R1"}},
        // The marked line is the hypothesis of a closed proof: the last
        // detachment would take it as its antecedent.
        {"DerivedRuleTwoOnAClosedHypothesis", RefusalAxiomsAndAClosedProof,
         [](Keyboard& k) { k.Block(13, 1, 1).Go(5).Keys({F(7)}).Snap("refused").Keys({kEnter}); }, 15,
         "Cannot perform Derived Rule 2.",
         {Record("((pvq)→(t→((pvq)+t)))", 1, 0, 0, " p/(pvq); q/t"), Record("(t→((pvq)+t))", 15, 5, 0, " R1"),
          Record("((pvq)+t)", 16, 13, 0, " R1")},
         {17, "R1"}},
        // With no proof open CPoff does nothing.
        {"DischargeWithNoProofOpen", RefusalAxiomsAndAClosedProof,
         [](Keyboard& k) { k.Keys({F(8), F(7)}).Snap("refused").Keys({kEsc}); }, 15, kBlank,
         {Record("(t→t)", 13, 14, -2, " RCP")}, {15, "RCP"}},
        // Ten proofs are open: the eleventh hypothesis is dropped once typed.
        {"AnEleventhHypothesis",
         [](Keyboard& k) {
             RefusalAxioms(k);
             for (int i = 0; i < 10; ++i) k.CPon("p", false);  // 13..22
         },
         [](Keyboard& k) { k.Keys({F(8), F(6), "q", kEnter}).Snap("refused").Keys({kEsc}); }, 15, kBlank,
         {Record("q", 23, 0, 1, " HP")}, {23, "HP"}},
        {"AHypothesisThatIsNoFormula", RefusalAxioms,
         [](Keyboard& k) { k.Keys({F(8), F(6), "(p", kEnter}).Snap("refused").Keys({kEnter, kEsc}); }, 16,
         "Line is improperly bracketed or missing logical operator.", {Record("(p", 13, 0, 1, " HP")},
         {13, "HP"}},
        {"AnAxiomThatIsNoFormula", RefusalAxioms,
         [](Keyboard& k) { k.Keys({Ctrl('e'), "(pq)", kEnter}).Snap("refused").Keys({kEnter, kEsc}); }, 16,
         "Line is improperly bracketed or missing logical operator.", {Record("(pq)", 13, 0, -1, " Axiom")},
         {13, "Axiom"}},
    };
    for (const Case& c : cases) {
        Session s;
        Keyboard k{s.console};
        c.setup(k);
        s.Start();
        const std::vector<ProofLine> before = LinesOf(s.program.system);
        c.refused(k);
        s.Continue();
        ASSERT_EQ(s.console.KeysLeft(), 0U) << c.name;
        EXPECT_EQ(LinesOf(s.program.system), before) << c.name << ": a line was written";
        EXPECT_EQ(s.program.menu.menuLevel, 0) << c.name;
        const std::string row = RowUtf8(s.console.snaps.at("refused"), c.row);
        if (c.shown.empty()) {
            EXPECT_EQ(row, std::string(80, ' ')) << c.name;
        } else {
            EXPECT_NE(row.find(c.shown), std::string::npos) << c.name << ": " << row;
        }

        std::string bytes = SaveThroughTheCommand(s, "REFUSED");
        ASSERT_EQ(RecordsOf(bytes).size(), before.size()) << c.name;
        for (const std::string& record : c.appended) bytes += record;
        const Verdict v = CheckFile(bytes);
        EXPECT_EQ(v.faults, std::vector<Fault>{c.fault}) << c.name << v.reasons;
    }
}

// Lines the editor inserts above others: a line placed between the
// conclusion of a proof and its discharge, one placed inside a closed
// proof, and one inside a closed nested proof that belongs to the proof
// around it.
TEST(CheckLines, AcceptsLinesTheEditorInserted) {
    Bench b;
    Program& p = b.program;
    ProofSystem& sys = p.system;
    auto create = [&p](const std::string& formula, const std::string& justification, int ref1, int ref2, int at) {
        int position = at;
        CreateLine(p, Cp(formula), justification, ref1, ref2, position);
        ASSERT_EQ(position, at);
    };
    AddLine(p, Cp("(p→q)"), " Axiom", 1, 0, kScopeAxiom);
    AddLine(p, "p", " Axiom", 2, 0, kScopeAxiom);
    // An outer proof at 3 and a nested one at 4 with its conclusion at 5.
    AddLine(p, "r", " HP", 3, 0, kScopeHypothesis);
    OpenProof(sys, 3);
    AddLine(p, "s", " HP", 4, 0, kScopeHypothesis);
    OpenProof(sys, 4);
    create("q", " R1", 1, 2, 5);
    std::optional<ProofLine> closing = DischargeLine(sys);
    ASSERT_TRUE(closing);
    AddLine(p, closing->formula, closing->justification, closing->ref1, closing->ref2, closing->scope);
    CloseProof(sys);
    // Inside the closed nested proof, in the outer one.
    create("q", " R1", 1, 2, 5);
    closing = DischargeLine(sys);
    ASSERT_TRUE(closing);
    AddLine(p, closing->formula, closing->justification, closing->ref1, closing->ref2, closing->scope);
    CloseProof(sys);
    // Between the outer conclusion and its discharge, and inside the proof.
    create("q", " R1", 1, 2, 8);
    create("q", " R1", 1, 2, 4);
    ASSERT_EQ(sys.lineCount, 10);
    ASSERT_EQ(sys.line(10).justification, " RCP");
    EXPECT_NE(sys.line(10).ref2, 9);  // the conclusion is no longer the line above

    const std::vector<ProofLine> lines(sys.lines.begin() + 1, sys.lines.begin() + 1 + sys.lineCount);
    const SystemCheck check = CheckLines(lines);
    EXPECT_TRUE(check.faults.empty()) << FaultsOf(check).front();
}

}  // namespace
}  // namespace corvane::test
