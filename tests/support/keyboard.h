// Keys as a user types them: formulas, cursor movements, blocks and the
// commands at the keyboard, for scenario tests that drive the whole
// program.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/script_console.h"

namespace corvane::test {

// Keys as a user types them into a running program. Formulas are written
// in UTF-8: "→" and the Greek letters of the symbol bar are typed with
// their function keys, everything else as it stands. Every step starts and
// ends at the main bar.
struct Keyboard {
    ScriptConsole& c;

    Keyboard& Keys(std::initializer_list<std::string> keys) {
        for (const std::string& k : keys) c.Key(k);
        return *this;
    }
    Keyboard& Formula(const std::string& utf8) {
        // The signs on the function keys of the symbol bar.
        static const std::vector<std::pair<std::string, int>> keys = {
            {"→", 1}, {"δ", 6}, {"ß", 7}, {"σ", 8}, {"τ", 9}, {"φ", 10}};
        for (std::size_t i = 0; i < utf8.size();) {
            bool onAKey = false;
            for (const auto& [sign, n] : keys) {
                if (utf8.compare(i, sign.size(), sign) == 0) {
                    c.Key(F(n));
                    i += sign.size();
                    onAKey = true;
                    break;
                }
            }
            if (!onAKey) c.Key(std::string(1, utf8[i++]));
        }
        return *this;
    }
    Keyboard& Repeat(const std::string& key, int times) {
        for (int i = 0; i < times; ++i) c.Key(key);
        return *this;
    }
    // The cursor on `line` at formula position `pos`: Enter takes it to the
    // first column, Ctrl+Home twice to the top of the system.
    Keyboard& Go(int line, int pos = 1) {
        Keys({kEnter, kCtrlHome, kCtrlHome});
        Repeat(kDown, line - 1);
        return Repeat(kRight, pos - 1);
    }
    // The block of `length` characters from `pos` of `line` (Ctrl+B, the
    // block grown with Right, Enter).
    Keyboard& Block(int line, int pos, int length) {
        Go(line, pos).Keys({Ctrl('b')});
        Repeat(kRight, length - 1);
        return Keys({kEnter});
    }
    Keyboard& Snap(const std::string& name) {
        c.Snap(name);
        return *this;
    }

    // An axiom to type, and whether it is a tautology; the warning about
    // one that is not is answered "y".
    struct Axiom {
        std::string formula;
        bool tautology;
    };
    // The axioms typed at "Enter axiom: ", and Enter on the empty prompt.
    Keyboard& AxiomEntries(const std::vector<Axiom>& axioms) {
        for (const Axiom& a : axioms) {
            Formula(a.formula).Keys({kEnter});
            if (!a.tautology) Keys({"y"});
        }
        return Keys({kEnter});
    }
    // "y" at the first question, then the axioms.
    Keyboard& NewSystem(const std::vector<Axiom>& axioms) { return Keys({"y"}).AxiomEntries(axioms); }
    // Ctrl+E: axioms entered into a system that has lines already.
    Keyboard& MoreAxioms(const std::vector<Axiom>& axioms) { return Keys({Ctrl('e')}).AxiomEntries(axioms); }

    // The commands, each on the bar it belongs to; a command that asks
    // where its line goes is given the line number it offers.
    // Rule 1 (F4) on `line`.
    Keyboard& RuleOne(int line) { return Go(line).Keys({F(4), kEnter}); }
    // Rule 1 with its line placed at `position` by the answer to the
    // question.
    Keyboard& RuleOneAt(int line, int position) {
        return Go(line).Keys({F(4), std::to_string(position), kEnter});
    }
    // Rule 2 (F5) on `line`, the variables answered in the order asked.
    Keyboard& RuleTwo(int line, const std::vector<std::string>& replacements) {
        Go(line).Keys({F(5)});
        for (const std::string& r : replacements) Formula(r).Keys({kEnter});
        return Keys({kEnter});
    }
    // Definition 1..3 (F1..F3), or 4 (F1 of the other functions), on a block.
    Keyboard& Definition(int number, int line, int pos, int length) {
        Block(line, pos, length);
        if (number == 4) return Keys({F(8), F(1), kEnter, kEsc});
        return Keys({F(number), kEnter});
    }
    // The Rule of Replacement (F5 of the other functions): the block of a
    // line replaced by the other side of the equivalence on `equivalence`.
    Keyboard& Replace(int equivalence, int line, int pos, int length) {
        Block(line, pos, length);
        return Go(equivalence).Keys({F(8), F(5), kEnter, kEsc});
    }
    // Rule 3 (F2 of the other functions) over `variable`.
    Keyboard& RuleThree(int line, const std::string& variable) {
        return Go(line).Keys({F(8), F(2), variable, kEnter, kEsc});
    }
    // DR 1 (F6) or DR 2 (F7): `marked` by a block on it, the cursor on
    // `current`.
    Keyboard& DerivedRule(int number, int marked, int current) {
        Block(marked, 1, 1);
        return Go(current).Keys({F(5 + number)});
    }
    // CPon and CPoff (F6 and F7 of the other functions).
    Keyboard& CPon(const std::string& hypothesis, bool tautology) {
        Keys({F(8), F(6)}).Formula(hypothesis).Keys({kEnter});
        if (!tautology) Keys({"y"});
        return Keys({kEsc});
    }
    Keyboard& CPoff() { return Keys({F(8), F(7), kEsc}); }
    // Change all: the new letter typed with the cursor on the old one at
    // `pos`, and "y" to the question.
    Keyboard& ChangeAll(int line, int pos, const std::string& letter) { return Go(line, pos).Keys({letter, "y"}); }
    // Delete (Ctrl+D); Occamize (F5 of the edit menu) with Enter at its warning.
    Keyboard& Delete(int line) { return Go(line).Keys({Ctrl('d')}); }
    Keyboard& Occamize(int line) { return Go(line).Keys({F(9), F(5), kEnter, kEsc}); }
    // Save (Ctrl+W) under `name`.
    Keyboard& Save(const std::string& name) { return Keys({Ctrl('w')}).Formula(name).Keys({kEnter}); }
};

}  // namespace corvane::test
