// Rule 3: universal generalisation.
#include "logic/rules/rule_three.h"

#include <algorithm>
#include <cstddef>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/language/atoms.h"
#include "editor/menus.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsSchematicLetter(unsigned char c) { return c >= 224 && c <= 238; }

// The prefix slots of a formula: four (negations, quantifier) pairs in slots
// 1 to 8, the negations before the body in slot 9. False when the text does
// not pass the check or its slots do not give it back whole.
bool Decompose(std::string_view formula, const SlotTemplate& slotTemplate, Slots& slots) {
    if (formula.empty() || !DecomposeQuietly(formula, slotTemplate, slots)) return false;
    return JoinSlots(slots, 1, kTemplateSlots, 1) == formula;
}

}  // namespace

std::string OfferedVariables(std::string_view formula) {
    if (formula.empty() || !FormulaFaults(formula).empty()) return {};
    std::string variables;
    for (const AtomEntry& entry : CollectAtoms(formula, false).entries) {
        if (entry.text.size() < 2 || !IsSchematicLetter(static_cast<unsigned char>(entry.text[0]))) continue;
        for (std::size_t k = 1; k < entry.text.size(); ++k) {
            if (variables.find(entry.text[k]) == std::string::npos) variables.push_back(entry.text[k]);
        }
    }
    return variables;
}

std::string VariableChoices(std::string_view variables) {
    std::string choices;
    for (const char v : variables) {
        if (!choices.empty()) choices.push_back('/');
        choices.push_back(v);
    }
    return choices;
}

bool OccursFree(std::string_view formula, char letter) {
    std::vector<bool> bound(formula.size(), false);
    if (IsArgumentLetter(static_cast<unsigned char>(letter))) {
        const std::vector<std::size_t> brackets = MatchingBrackets(formula);
        for (std::size_t i = 0; i + 2 < formula.size(); ++i) {
            if (formula[i] != '(' || formula[i + 1] != letter || formula[i + 2] != ')') continue;
            // A quantifier whose scope cannot be read binds nothing.
            const std::size_t end = FormulaEnd(formula, i + 3, brackets);
            if (end == kNone) continue;
            std::fill(bound.begin() + static_cast<std::ptrdiff_t>(i), bound.begin() + static_cast<std::ptrdiff_t>(end),
                      true);
        }
    }
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == letter && !bound[i]) return true;
    }
    return false;
}

Generalisation GeneraliseFormula(std::string_view formula, char variable, const SlotTemplate& slotTemplate) {
    Slots slots{};
    if (!Decompose(formula, slotTemplate, slots)) return {GeneralisationOutcome::kNotAFormula, {}};
    const std::size_t last = 2 * kMaxOuterQuantifiers;  // slot 8, the last quantifier slot
    if (!slots[last].empty()) return {GeneralisationOutcome::kTooManyQuantifiers, {}};
    // Every pair moves one place inward; the new quantifier takes the first.
    for (std::size_t k = last; k >= 3; --k) slots[k] = slots[k - 2];
    slots[1].clear();
    slots[2] = std::string("(") + variable + ")";
    return {GeneralisationOutcome::kMade, JoinSlots(slots, 1, kTemplateSlots, 1)};
}

std::string ConflictMessage(char letter, int hypothesisLine) {
    return "RCP conflict.  Variable-" + std::string(1, letter) + " is hypothesized free in line" +
           NumberText(hypothesisLine);
}

RuleThreeResult ApplyRuleThree(std::string_view formula, std::string_view key, bool premiseInsideProof,
                               const std::vector<OpenHypothesis>& openHypotheses,
                               const SlotTemplate& slotTemplate) {
    RuleThreeResult result;
    const std::string variables = OfferedVariables(formula);
    if (variables.empty()) {
        result.outcome = RuleThreeOutcome::kCannotPerform;
        result.message = kCannotPerformRuleThree;
        return result;
    }
    // An extended key is no character: it names no variable and stands in
    // no hypothesis.
    const bool character = key.size() == 1;
    const char letter = character ? key[0] : '\0';
    bool accepted = character && IsArgumentLetter(static_cast<unsigned char>(letter)) &&
                    variables.find(letter) != std::string::npos;
    result.outcome = RuleThreeOutcome::kCannotFindVariable;
    result.message = kCannotFindVariable;
    if (premiseInsideProof && character) {
        for (const OpenHypothesis& h : openHypotheses) {
            if (!OccursFree(h.formula, letter)) continue;
            accepted = false;
            result.outcome = RuleThreeOutcome::kConflict;
            result.message = ConflictMessage(letter, h.line);
            result.conflictLine = h.line;
        }
    }
    Slots slots{};
    if (!Decompose(formula, slotTemplate, slots)) {
        result = {RuleThreeOutcome::kCannotPerform, {}, kCannotPerformRuleThree, 0};
    } else if (!slots[2 * kMaxOuterQuantifiers].empty()) {
        result = {RuleThreeOutcome::kTooManyQuantifiers, {}, kTooManyQuantifiers, 0};
    } else if (accepted) {
        result = {RuleThreeOutcome::kMade, GeneraliseFormula(formula, letter, slotTemplate).formula, {}, 0};
    }
    return result;
}

void RuleThreeCommand(Program& p) {
    const ProofSystem& sys = p.system;
    const int line = p.view.currentLine;
    const bool exists = line >= 1 && line <= sys.lineCount;
    const std::string formula = exists ? sys.line(line).formula : std::string();
    Slots& slots = p.formula.formulaSlots;
    slots[0].clear();
    slots[41].clear();
    p.input.editResult = formula;
    // A line that is no formula brings its error display here.
    DecomposeFormula(p, formula);
    CollectAtoms(p);
    const std::string variables = OfferedVariables(formula);
    if (variables.empty() || p.view.displayMode == 2 || IsOutOfScope(p, line) != 0) {
        ShowMessage(p, kCannotPerformRuleThree);
    } else {
        ClearRows(p, 15, 17);
        Screen& s = p.screen();
        s.Print("Which variable do you wish to quantify (" + VariableChoices(variables) + ")?");
        WaitKey(p, s.Col(), s.Row(), 2);
        std::vector<OpenHypothesis> open;
        const int depth = std::clamp(sys.hypothesisDepth, 0, kHypothesisStackSize);
        for (int k = 1; k <= depth; ++k) {
            const int h = sys.hypothesisStack[static_cast<std::size_t>(k)];
            open.push_back({h, h >= 1 && h <= sys.lineCount ? sys.line(h).formula : std::string()});
        }
        const bool insideProof = sys.line(line).scope > 0;
        const RuleThreeResult r = ApplyRuleThree(formula, p.input.keyText, insideProof, open, p.formula.slotTemplate);
        if (r.outcome == RuleThreeOutcome::kMade) {
            int position = 0;  // the user is asked where the line goes
            CreateLine(p, r.formula, kRuleThreeJustification, line, 0, position);
        } else {
            ShowMessage(p, r.message);
        }
    }
    DrawBars(p, p.menu.menuLevel, 0);
    EndBlock(p);
}

}  // namespace corvane
