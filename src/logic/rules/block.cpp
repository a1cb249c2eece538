#include "logic/rules/block.h"

#include <algorithm>

#include "logic/check/check.h"
#include "logic/language/text.h"
#include "logic/rules/conditional_proof.h"
#include "logic/rules/rule_three.h"

namespace corvane {

namespace {

bool InClass(char c, char first, char last) { return c >= first && c <= last; }

bool IsLine(const ProofSystem& system, int n) { return n >= 1 && n <= system.lineCount; }

// The formulas of the hypotheses a line in scope may rest on: every open
// one when the line lies inside a proof, none when it rests on no
// hypothesis.
std::vector<std::string> HypothesesUnder(const ProofSystem& system, int lineNumber) {
    std::vector<std::string> hypotheses;
    if (!IsLine(system, lineNumber) || system.line(lineNumber).scope <= 0) return hypotheses;
    for (const OpenHypothesis& h : OpenHypotheses(system)) hypotheses.push_back(h.formula);
    return hypotheses;
}

}  // namespace

bool IsSubstitutionList(std::string_view justification) { return justification.find('/') != std::string_view::npos; }

std::optional<ProofLine> RenameLetter(const ProofLine& line, char from, char to, char first, char last) {
    if (!InClass(from, first, last) || !InClass(to, first, last)) return std::nullopt;
    const bool list = IsSubstitutionList(line.justification);
    if (line.formula.find(to) != std::string::npos) return std::nullopt;
    if (list && line.justification.find(to) != std::string::npos) return std::nullopt;
    ProofLine renamed = line;
    renamed.formula = ReplaceChar(line.formula, from, to);
    if (list) renamed.justification = ReplaceChar(line.justification, from, to);
    return renamed;
}

bool BlockIsWholeFormula(std::string_view block, std::string_view after) {
    if (!IsWholeFormula(block)) return false;
    return after.empty() || !IsArgumentLetter(static_cast<unsigned char>(after.front()));
}

char CapturedVariable(std::string_view before, std::string_view block, std::string_view after,
                      const std::vector<std::string>& hypotheses) {
    std::string line(before);
    line += block;
    line += after;
    for (const char v : VariablesBoundAt(line, before.size())) {
        for (const std::string& h : hypotheses) {
            if (OccursFree(h, v)) return v;
        }
    }
    return '\0';
}

int FirstLineBrokenBy(const ProofSystem& system, int n, const ProofLine& changed) {
    const int count = std::clamp(system.lineCount, 0, maxLines);
    if (n < 1 || n > count) return 0;
    std::vector<ProofLine> lines(system.lines.begin() + 1, system.lines.begin() + count + 1);
    std::vector<bool> faultyBefore(static_cast<std::size_t>(count) + 1, false);
    for (const LineFault& f : CheckLines(lines).faults) {
        if (f.line >= 1 && f.line <= count) faultyBefore[static_cast<std::size_t>(f.line)] = true;
    }
    lines[static_cast<std::size_t>(n - 1)] = changed;
    for (const LineFault& f : CheckLines(lines).faults) {
        if (f.line >= 1 && f.line <= count && !faultyBefore[static_cast<std::size_t>(f.line)]) return f.line;
    }
    return 0;
}

std::optional<std::string> ReplaceByEquivalence(std::string_view equivalence, std::string_view before,
                                                std::string_view block, std::string_view after,
                                                const SlotTemplate& slotTemplate) {
    if (!BlockIsWholeFormula(block, after)) return std::nullopt;
    Slots slots;
    if (!DecomposeQuietly(equivalence, slotTemplate, slots)) return std::nullopt;
    if (!JoinSlots(slots, 1, 9, 1).empty() || slots[25] != "=") return std::nullopt;
    const std::string left = JoinSlots(slots, 11, 24, 1);
    const std::string right = JoinSlots(slots, 26, 39, 1);
    std::string replacement;
    if (block == left) replacement = right;
    if (block == right) replacement = left;  // decides when both sides are alike
    if (block != left && block != right) return std::nullopt;
    std::string result(before);
    result += replacement;
    result += after;
    return result;
}

bool BlockStandsInLine(const ProofSystem& system, int line, std::string_view before, std::string_view block,
                       std::string_view after) {
    if (!IsLine(system, line)) return false;
    std::string joined(before);
    joined += block;
    joined += after;
    return joined == system.line(line).formula;
}

std::optional<std::string> ReplaceBlock(const ProofSystem& system, int equivalenceLine, int markedLine,
                                        std::string_view before, std::string_view block, std::string_view after,
                                        const SlotTemplate& slotTemplate) {
    if (!IsLine(system, equivalenceLine) || !IsLine(system, markedLine)) return std::nullopt;
    if (IsOutOfScope(system, equivalenceLine) != 0 || IsOutOfScope(system, markedLine) != 0) return std::nullopt;
    if (!BlockStandsInLine(system, markedLine, before, block, after)) return std::nullopt;
    if (CapturedVariable(before, block, after, HypothesesUnder(system, equivalenceLine)) != '\0') return std::nullopt;
    return ReplaceByEquivalence(system.line(equivalenceLine).formula, before, block, after, slotTemplate);
}

}  // namespace corvane
