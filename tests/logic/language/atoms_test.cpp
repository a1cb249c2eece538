#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logic/language/atoms.h"
#include "logic/language/code_page.h"
#include "support/text.h"

namespace corvane::test {
namespace {

std::vector<std::pair<std::string, int>> Entries(const AtomInventory& inventory) {
    std::vector<std::pair<std::string, int>> out;
    for (const AtomEntry& e : inventory.entries) {
        EXPECT_EQ(e.length, static_cast<int>(e.text.size()));
        out.emplace_back(Cp437ToUtf8(e.text), e.position);
    }
    return out;
}

using E = std::vector<std::pair<std::string, int>>;

TEST(CollectAtoms, ListsAtomsInOrderOfFirstAppearance) {
    struct Case {
        const char* formula;
        bool capitals;
        E entries;
        int predicates;
    };
    const Case cases[] = {
        {"(q→p)", false, {{"q", 2}, {"p", 4}}, 0},
        {"((p→q)→(r→p))", false, {{"p", 3}, {"q", 5}, {"r", 9}}, 0},
        {"(φx→φx)", false, {{"φx", 2}}, 1},
        {"(φx→φy)", false, {{"φx", 2}, {"φy", 5}}, 2},
        {"(φxy→p)", false, {{"φxy", 2}, {"p", 6}}, 1},
        // A sentence letter after a capital does not count there.
        {"(Fa→(a→b))", false, {{"a", 6}, {"b", 8}}, 0},
        {"(Fa→(a→b))", true, {{"F", 2}, {"a", 6}, {"b", 8}}, 1},
        {"(x)(Fx→Gx)", false, {}, 0},
        {"(x)(Fx→Gx)", true, {{"Fx", 5}, {"Gx", 8}}, 2},
        {"(Ex)Fx", true, {{"Fx", 5}}, 1},
        {"(φ→φx)", false, {{"φ", 2}, {"φx", 4}}, 2},
        {"Pxyzwxy", true, {{"Pxyzwx", 1}}, 1},
        {"(pvq)", false, {{"p", 2}, {"q", 4}}, 0},
        {"(x)(y)(z)(w)", false, {}, 0},
    };
    for (const Case& c : cases) {
        const AtomInventory inventory = CollectAtoms(Cp(c.formula), c.capitals);
        EXPECT_EQ(Entries(inventory), c.entries) << c.formula << " capitals " << c.capitals;
        EXPECT_EQ(inventory.predicateCount, c.predicates) << c.formula;
    }
}

TEST(CollectAtoms, HoldsEveryAtomOfALongFormula) {
    // Twenty-one sentence letters and two schematic atoms: more than an
    // inventory of twenty would hold.
    std::string formula;
    for (char c = 'a'; c <= 'u'; ++c) formula += std::string("(") + c + "\x1A";
    formula += "(\xEDx\x1A\xEDy)";
    formula += std::string(21, ')');
    const AtomInventory inventory = CollectAtoms(formula, false);
    ASSERT_EQ(inventory.atomCount(), 23);
    EXPECT_EQ(inventory.entries[20].text, "u");
    EXPECT_EQ(inventory.entries[22].text, "\xEDy");
    // Each of them gets its own name in the form.
    const std::string form = SubstituteAtoms(formula, inventory, FormNames(inventory.atomCount()));
    EXPECT_EQ(form.substr(0, 6), "(p\x1A(q\x1A");
    for (int k = 1; k <= 23; ++k) {
        EXPECT_NE(form.find(static_cast<char>(111 + k)), std::string::npos) << k;
    }
    EXPECT_EQ(form.size(), formula.size() - 2);  // the argument letters went with their atoms
}

TEST(SubstituteAtoms, ReplacesInOnePass) {
    struct Case {
        const char* formula;
        std::vector<std::string> replacements;  // one per atom, in inventory order
        const char* result;
    };
    const Case cases[] = {
        {"(p→q)", {"q", "p"}, "(q→p)"},
        {"(p→(q→p))", {"(r+s)", ""}, "((r+s)→(q→(r+s)))"},
        {"(φx→p)", {"(Fx→Gx)", ""}, "((Fx→Gx)→p)"},
        {"(p→(q→p))", {"", ""}, "(p→(q→p))"},
        // Each occurrence is replaced as the atom it is, never as a shorter
        // atom that its letters begin with.
        {"(φ→φx)", {"a", "b"}, "(a→b)"},
        {"(φx→φxy)", {"p", "q"}, "(p→q)"},
        {"(φxy→φx)", {"", "q"}, "(φxy→q)"},
        {"(σxy→(σ→σx))", {"p", "q", "r"}, "(p→(q→r))"},
        {"~(p+~p)", {"~~q"}, "~(~~q+~~~q)"},
    };
    for (const Case& c : cases) {
        const std::string formula = Cp(c.formula);
        const AtomInventory inventory = CollectAtoms(formula, false);
        ReplacementList list;
        for (const std::string& r : c.replacements) list.push_back(Cp(r));
        EXPECT_EQ(Cp437ToUtf8(SubstituteAtoms(formula, inventory, list)), c.result) << c.formula;
    }
}

TEST(SubstituteAtoms, MissingReplacementsLeaveTheAtoms) {
    const std::string formula = Cp("(p→(q→r))");
    const AtomInventory inventory = CollectAtoms(formula, false);
    EXPECT_EQ(Cp437ToUtf8(SubstituteAtoms(formula, inventory, {"s"})), "(s→(q→r))");
    EXPECT_EQ(SubstituteAtoms(formula, inventory, {}), formula);
}

}  // namespace
TEST(FormOf, GivesTheSameFormForTheSameShape) {
    struct Case {
        const char* formula;
        bool capitals;
        const char* form;
    };
    const Case cases[] = {
        {"(q→p)", false, "(p→q)"},
        {"((a→b)→(c→a))", false, "((p→q)→(r→p))"},
        {"((p→q)→(r→p))", false, "((p→q)→(r→p))"},
        {"(φx→σ)", false, "(p→q)"},
        {"(x)(Fx→Gx)", false, "(x)(Fx→Gx)"},
        {"(x)(Fx→Gx)", true, "(x)(p→q)"},
        {"(x)(Ex)", false, "(x)(Ex)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(FormOf(Cp(c.formula), c.capitals)), c.form) << c.formula;
}

}  // namespace corvane::test
