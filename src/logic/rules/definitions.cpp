/*
 * Rewrites a marked block between a formula and its defined equivalent and enters the result as a
 * new proof line. Definitions 1 to 3 work on slots: the block is decomposed, a binary formula is
 * recognised by its connective and outer brackets, the slots are edited in place, and joining them
 * gives the new text. Definition 4 works on the raw characters instead. ApplyDefinition does this
 * without a Program; the commands share the slots in p.formula and the block in p.view, so
 * decomposition must come before rewriting, and the check against the marked line before a line is
 * created.
 */
#include "logic/rules/definitions.h"

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/rules/block.h"
#include "logic/store/proof_system.h"
#include "editor/menus.h"
#include "editor/program_procs.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/rule_commands.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

const std::string kImplication(1, kImplies);
const std::string kBlockPrompt = "Please specify block on which to perform definitional transformation.";

std::string& Slot(Slots& slots, int k) { return slots[static_cast<std::size_t>(k)]; }
const std::string& Slot(const Slots& slots, int k) { return slots[static_cast<std::size_t>(k)]; }

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
bool EndsWith(std::string_view text, std::string_view end) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void DropLast(std::string& slot) {
    if (!slot.empty()) slot.pop_back();
}

void ClearSlots(Slots& slots, int from, int to) {
    for (int k = from; k <= to; ++k) Slot(slots, k).clear();
}

// The outer brackets of a binary formula with `connective` as its main one.
bool IsBinary(const Slots& slots, std::string_view connective) {
    return Slot(slots, 25) == connective && Slot(slots, 10) == "(" && Slot(slots, 40) == ")";
}

// The operands: slots 11..24 and 26..39, each its prefix, body and
// argument letters.
constexpr int kLeftOperand = 11;
constexpr int kRightOperand = 26;
// 11 + 14 - 1 = 24 and 26 + 14 - 1 = 39, so the operands lie on either side of the connective in
// slot 25 without including it.
constexpr int kOperandSlots = 14;

std::string Operand(const Slots& slots, int first) { return JoinSlots(slots, first, first + kOperandSlots - 1, 1); }

// A negation sign in front of a whole operand, before its quantifiers:
// ~ applies to (x)φx, never slips behind it.
void NegateOperand(Slots& slots, int first) { Slot(slots, first).insert(0, "~"); }

// Whether the operand begins with a negation sign, in front of everything
// else it has.
bool OperandNegated(const Slots& slots, int first) { return StartsWith(Operand(slots, first), "~"); }

// Takes away the negation sign the operand begins with.
void DropOperandNegation(Slots& slots, int first) {
    // The sign stands in the first slot that has text, which need not be `first`. Whatever
    // character leads that slot is erased, so OperandNegated must have been tested beforehand.
    for (int k = first; k < first + kOperandSlots; ++k) {
        std::string& slot = Slot(slots, k);
        if (slot.empty()) continue;
        slot.erase(0, 1);
        return;
    }
}

// One sign is added or taken at a time: (~P→Q) becomes (~~PvQ) and comes back as (~P→Q).
bool DefinitionOne(Slots& slots) {
    if (IsBinary(slots, kImplication)) {
        NegateOperand(slots, kLeftOperand);
        Slot(slots, 25) = "v";
        return true;
    }
    if (IsBinary(slots, "v") && OperandNegated(slots, kLeftOperand)) {
        DropOperandNegation(slots, kLeftOperand);
        Slot(slots, 25) = kImplication;
        return true;
    }
    return false;
}

// Slot 9, in front of the opening bracket, carries the outer negation. A sign already there is
// kept: ~(P+Q) becomes ~~(~Pv~Q), and the way back removes just one.
bool DefinitionTwo(Slots& slots) {
    if (IsBinary(slots, "+")) {
        Slot(slots, 9) += "~";
        NegateOperand(slots, kLeftOperand);
        NegateOperand(slots, kRightOperand);
        Slot(slots, 25) = "v";
        return true;
    }
    // Every condition is tested before the first edit, because a false return must leave the slots
    // unchanged. Both (~Pv~Q) and ~(~PvQ) are refused here.
    if (IsBinary(slots, "v") && StartsWith(Slot(slots, 9), "~") && OperandNegated(slots, kLeftOperand) &&
        OperandNegated(slots, kRightOperand)) {
        DropLast(Slot(slots, 9));
        DropOperandNegation(slots, kLeftOperand);
        DropOperandNegation(slots, kRightOperand);
        Slot(slots, 25) = "+";
        return true;
    }
    return false;
}

// The two operands of an operand body that is an implication.
struct Implication {
    // Both parts are copies, so DefinitionThree can clear the slots they came from before writing
    // them back.
    std::string antecedent;
    std::string consequent;
};

std::optional<Implication> BodyImplication(std::string_view body, const SlotTemplate& slotTemplate) {
    Slots inner;
    if (!DecomposeQuietly(body, slotTemplate, inner) || Slot(inner, 25) != kImplication) return std::nullopt;
    return Implication{JoinSlots(inner, 11, 24, 1), JoinSlots(inner, 26, 39, 1)};
}

bool DefinitionThree(Slots& slots, const SlotTemplate& slotTemplate) {
    if (IsBinary(slots, "=") && Slot(slots, 9).empty()) {
        // Both operands are saved as whole text before the slots are cleared, since each appears
        // twice in the result. For (P=Q), slot 20 receives (P→Q) and slot 35 (Q→P), while the
        // outer brackets in slots 10 and 40 stay.
        const std::string left = JoinSlots(slots, 11, 24, 1);
        const std::string right = JoinSlots(slots, 26, 39, 1);
        ClearSlots(slots, 11, 39);
        Slot(slots, 20) = "(" + left + kImplication + right + ")";
        Slot(slots, 35) = "(" + right + kImplication + left + ")";
        Slot(slots, 25) = "+";
        return true;
    }
    if (!IsBinary(slots, "+") || !Slot(slots, 9).empty()) return false;
    // Text in front of either body, such as a negation sign, would be lost in the rewriting, so it
    // rules the backward direction out.
    if (!JoinSlots(slots, 11, 19, 1).empty() || !JoinSlots(slots, 26, 34, 1).empty()) return false;
    const std::optional<Implication> first = BodyImplication(Slot(slots, 20), slotTemplate);
    if (!first) return false;
    const std::optional<Implication> second = BodyImplication(Slot(slots, 35), slotTemplate);
    if (!second) return false;
    // The two implications must be converses, compared as text: ((P→Q)+(Q→P)) passes and yields
    // (P=Q), while ((P→Q)+(P→Q)) fails.
    if (first->antecedent != second->consequent || first->consequent != second->antecedent) return false;
    // (A=B) behind the formula's own prefix in slots 1..8.
    ClearSlots(slots, 9, 40);
    Slot(slots, 10) = "(";
    Slot(slots, 20) = first->antecedent;
    Slot(slots, 25) = "=";
    Slot(slots, 35) = first->consequent;
    Slot(slots, 40) = ")";
    return true;
}

// Null for a number outside 1 .. lineCount, so the pointer must be tested before use.
const ProofLine* LineAt(const Program& p, int n) {
    return n >= 1 && n <= p.system.lineCount ? &p.system.line(n) : nullptr;
}

// The block and the text around it still make up the marked line: a line
// changed in place or a marked line moved elsewhere leaves a block that can
// no longer be rewritten into a line derived from it.
bool BlockStandsInMarkedLine(const Program& p) {
    const ProofLine* marked = LineAt(p, p.view.blockLine);
    const Slots& slots = p.formula.formulaSlots;
    // TransformSlots leaves slots 0 and 41 alone, so this comparison still works after the
    // rewriting.
    return marked != nullptr && Slot(slots, 0) + p.view.blockText + Slot(slots, 41) == marked->formula;
}

// The number of a definition from the function key that started it.
int DefinitionNumber(const Program& p) { return p.input.keyCode - 58; }

}  // namespace

std::string DefinitionWord(int number) { return "D" + std::to_string(number); }

bool TransformSlots(int number, std::string_view block, Slots& slots, const SlotTemplate& slotTemplate) {
    // The decomposition takes the block from its start; what it left over
    // stands behind the whole formula.
    const std::size_t taken = JoinSlots(slots, 1, kTemplateSlots, 1).size();
    // `taken` has to be measured before the switch, because rewriting changes the slot lengths. If
    // the slots hold 5 characters of a block of 7, the last 2 are the rest.
    const std::string rest = taken < block.size() ? std::string(block.substr(taken)) : std::string();
    bool fits = false;
    switch (number) {
        case 1: fits = DefinitionOne(slots); break;
        case 2: fits = DefinitionTwo(slots); break;
        case 3: fits = DefinitionThree(slots, slotTemplate); break;
        default: break;
    }
    // Appended to the last template slot, the rest lands behind the closing bracket and ahead of
    // the text in slot 41.
    if (fits) Slot(slots, kTemplateSlots) += rest;
    return fits;
}

std::optional<std::string> DefinitionFourText(std::string_view before, std::string_view block,
                                              std::string_view after) {
    std::string rewritten;
    // In (Ex) the variable is at index 4 - 2 = 2, giving ~(x)~. The length limit keeps out a
    // longer block such as (Ex)(y), which begins and ends the same way.
    if (StartsWith(block, "(E") && EndsWith(block, ")") && block.size() <= 5) {
        const char variable = block[block.size() - 2];
        rewritten = "~(" + std::string(1, variable) + ")~";
    } else if (StartsWith(block, "~(") && EndsWith(block, ")~") && block.size() <= 5) {
        const char variable = block[block.size() - 3];  // position length - 2, counted from 1
        rewritten = "(E" + std::string(1, variable) + ")";
    } else {
        return std::nullopt;
    }
    std::string formula(before);
    formula += rewritten;
    formula += after;
    return formula;
}

DefinitionResult ApplyDefinition(int number, std::string_view before, std::string_view block,
                                 std::string_view after, const SlotTemplate& slotTemplate) {
    DefinitionResult result;
    // Definition 4 returns before any decomposition, so its outcome is never kNotAFormula.
    if (number == 4) {
        if (std::optional<std::string> formula = DefinitionFourText(before, block, after)) {
            result.outcome = DefinitionOutcome::kRewritten;
            result.formula = std::move(*formula);
        }
        return result;
    }
    Slots slots;
    Slot(slots, 0) = std::string(before);
    Slot(slots, 41) = std::string(after);
    if (!DecomposeQuietly(block, slotTemplate, slots)) {
        result.outcome = DefinitionOutcome::kNotAFormula;
        return result;
    }
    // When either test fails the outcome keeps its initial kFitsNeither. That also covers a number
    // outside 1 to 4, for which TransformSlots returns false.
    if (BlockIsWholeFormula(block, after) && TransformSlots(number, block, slots, slotTemplate)) {
        result.outcome = DefinitionOutcome::kRewritten;
        result.formula = JoinSlots(slots, 0, kSlotCount - 1, 1);
    }
    return result;
}

void PromptForBlock(Program& p) {
    ClearRows(p, 15, 16);
    p.screen().Print(kBlockPrompt);
    DrawBars(p, kBarContinue, 3);
    WaitKey(p, 0, 0, 1);
    DrawBars(p, p.menu.menuLevel, 0);
    RefreshWindow(p);
}

// Joins formulaSlots as they stand, so the rewriting must already be done. The block is ended
// whether a line is created or refused.
void CreateTransformedLine(Program& p, std::string_view word, bool fits) {
    const int marked = p.view.blockLine;
    if (fits && IsOutOfScope(p, marked) == 0) {
        std::string justification = " ";
        justification += word;
        CreateLine(p, JoinSlots(p.formula.formulaSlots, 0, kSlotCount - 1, 1), justification, marked, 0,
                   p.system.pendingLine);
    } else {
        DefinitionRefused(p, word);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    EndBlock(p);
}

void DefinitionCommand(Program& p, int number) {
    if (number < 1 || number > 3) return;
    if (p.view.blockText.empty()) {
        PromptForBlock(p);
        return;
    }
    const std::string word = DefinitionWord(number);
    const std::string block = p.view.blockText;
    bool fits = false;
    DecomposeFormula(p, block);  // a block that is no formula shows why
    // After a failed decomposition `fits` stays false, so the command still runs on to the
    // refusal.
    if (p.formula.formulaError == 0 && BlockIsWholeFormula(block, Slot(p.formula.formulaSlots, 41))) {
        fits = TransformSlots(number, block, p.formula.formulaSlots, p.formula.slotTemplate);
    }
    CreateTransformedLine(p, word, fits && BlockStandsInMarkedLine(p));
}

// Key code 59 gives 1 and 61 gives 3; 62 gives 4, which the numbered overload ignores because
// DefinitionFour handles that case.
void DefinitionCommand(Program& p) { DefinitionCommand(p, DefinitionNumber(p)); }

// Needs no decomposition of the block, only its text and slots 0 and 41. An empty block matches
// neither pattern and is refused, whereas DefinitionCommand prompts for one.
void DefinitionFour(Program& p) {
    const std::string word = DefinitionWord(4);
    const Slots& slots = p.formula.formulaSlots;
    const std::optional<std::string> formula = DefinitionFourText(Slot(slots, 0), p.view.blockText, Slot(slots, 41));
    const int marked = p.view.blockLine;
    if (formula && IsOutOfScope(p, marked) == 0 && BlockStandsInMarkedLine(p)) {
        int position = 0;  // asked for
        CreateLine(p, *formula, " " + word, marked, 0, position);
    } else {
        DefinitionRefused(p, word);
    }
    DrawBars(p, p.menu.menuLevel, 0);
    EndBlock(p);
}

}  // namespace corvane
