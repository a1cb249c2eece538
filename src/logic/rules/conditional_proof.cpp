// Conditional proof: the hypothesis and discharge lines and the open proofs.
#include "logic/rules/conditional_proof.h"

#include <algorithm>

namespace corvane {

namespace {

int& StackEntry(ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }
int StackEntry(const ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }

}  // namespace

bool CanOpenProof(int hypothesisDepth) { return hypothesisDepth < kMaxOpenProofs; }

ProofLine HypothesisLine(std::string formula, int lineNumber) {
    return ProofLine{std::move(formula), kHypothesisJustification, lineNumber, 0, kScopeHypothesis};
}

std::string DischargeFormula(std::string_view hypothesis, std::string_view conclusion) {
    std::string formula = "(";
    formula += hypothesis;
    formula += kImplies;
    formula += conclusion;
    formula += ')';
    return formula;
}

int DischargeScope(int hypothesisDepth) {
    return hypothesisDepth < 2 ? kScopeOuterDischarge : kScopeNestedDischarge;
}

ProofLine DischargeLine(std::string_view hypothesis, int hypothesisLine, std::string_view conclusion,
                        int conclusionLine, int hypothesisDepth) {
    return ProofLine{DischargeFormula(hypothesis, conclusion), kDischargeJustification, hypothesisLine, conclusionLine,
                     DischargeScope(hypothesisDepth)};
}

std::optional<ProofLine> DischargeLine(const ProofSystem& system) {
    if (system.currentScope <= 0 || system.hypothesisDepth < 1) return std::nullopt;
    const int hypothesis = StackEntry(system, system.hypothesisDepth);
    const int conclusion = system.lineCount;
    if (hypothesis < 1 || hypothesis > conclusion) return std::nullopt;
    return DischargeLine(system.line(hypothesis).formula, hypothesis, system.line(conclusion).formula, conclusion,
                         system.hypothesisDepth);
}

bool OpenProof(ProofSystem& system, int hypothesisLine) {
    if (!CanOpenProof(system.hypothesisDepth)) return false;
    ++system.hypothesisDepth;
    StackEntry(system, system.hypothesisDepth) = hypothesisLine;
    system.currentScope = hypothesisLine;
    return true;
}

bool CloseProof(ProofSystem& system) {
    if (system.hypothesisDepth < 1) return false;
    StackEntry(system, system.hypothesisDepth) = 0;
    --system.hypothesisDepth;
    system.currentScope = InnermostHypothesis(system);
    return true;
}

int InnermostHypothesis(const ProofSystem& system) {
    return system.hypothesisDepth > 0 ? StackEntry(system, system.hypothesisDepth) : 0;
}

std::vector<OpenHypothesis> OpenHypotheses(const ProofSystem& system) {
    std::vector<OpenHypothesis> open;
    const int depth = std::clamp(system.hypothesisDepth, 0, kHypothesisStackSize);
    for (int k = 1; k <= depth; ++k) {
        const int h = StackEntry(system, k);
        open.push_back({h, h >= 1 && h <= system.lineCount ? system.line(h).formula : std::string()});
    }
    return open;
}

bool SlotsOfWholeText(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots) {
    if (!DecomposeQuietly(text, slotTemplate, slots)) return false;
    const std::size_t taken = JoinSlots(slots, 1, kTemplateSlots, 1).size();
    if (taken < text.size()) slots[kTemplateSlots] += text.substr(taken);
    return true;
}

}  // namespace corvane
