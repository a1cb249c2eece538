/*
 * Keeps the numbered lines of a proof consistent while they are written, moved and inserted, and
 * decides which may serve as premises. The writers adjust a running byte count with each text they
 * change, so its reader needs no walk over the slots. InsertLine makes all its checks before it
 * touches the system, then shifts later lines through MoveLine and fills the gap through SetLine.
 * The scope tests read the hypothesis and discharge markers together with the open-proof stack.
 */
#include "logic/store/proof_system.h"

#include <utility>

namespace corvane {

bool IsHypothesisLine(const ProofLine& line) {
    return line.justification == kHypothesisJustification && line.scope == kScopeHypothesis;
}

bool IsDischargeLine(const ProofLine& line) {
    return line.justification == kDischargeJustification &&
           (line.scope == kScopeNestedDischarge || line.scope == kScopeOuterDischarge);
}

bool ScopeIsMarker(const ProofLine& line) { return IsHypothesisLine(line) || IsDischargeLine(line); }

namespace {

std::size_t TextSize(const ProofLine& line) { return line.formula.size() + line.justification.size(); }

}  // namespace

void ProofSystem::SetLine(int n, ProofLine value) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= TextSize(slot);
    // Must be read before the move below, which takes the texts out of `value`.
    lineTextBytes_ += TextSize(value);
    slot = std::move(value);
}

void ProofSystem::SetFormula(int n, std::string formula) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= slot.formula.size();
    lineTextBytes_ += formula.size();
    slot.formula = std::move(formula);
}

void ProofSystem::SetJustification(int n, std::string justification) {
    ProofLine& slot = line(n);
    lineTextBytes_ -= slot.justification.size();
    lineTextBytes_ += justification.size();
    slot.justification = std::move(justification);
}

void ProofSystem::ClearLine(int n) { SetLine(n, ProofLine{}); }

void ProofSystem::MoveLine(int from, int to) {
    // Without this return a line moved onto itself would be emptied by the last assignment.
    if (from == to) return;
    ProofLine& source = line(from);
    ProofLine& target = line(to);
    // The texts of `from` stay in the figure, now in `to`.
    lineTextBytes_ -= TextSize(target);
    target = std::move(source);
    // A moved-from string has no guaranteed content, so the slot is emptied explicitly to agree
    // with the byte count.
    source = ProofLine{};
}

void ProofSystem::ClearLines() {
    for (ProofLine& slot : lines) slot = ProofLine{};
    lineTextBytes_ = 0;
}

void ProofSystem::Reset() {
    ClearLines();
    lineCount = 0;
    axiomCount = 0;
    hypothesisDepth = 0;
    hypothesisStack.fill(0);
    currentScope = 0;
    pendingLine = 0;
    templateLine.fill(0);
    for (std::string& text : templateText) text.clear();
    jumpList.fill(0);
    jumpCount = 0;
    jumpIndex = 0;
}

std::size_t ProofSystem::CountTextBytes() const {
    std::size_t bytes = 0;
    for (const ProofLine& slot : lines) bytes += TextSize(slot);
    return bytes;
}

namespace {

const std::string_view kSystemFullMessage = "You have reached the maximum number of lines.";
const std::string_view kTooLargeMessage = "New line is too large.  Cannot create.";
const std::string_view kMemoryLowMessage = "Cannot add line to system.  Out of memory.";
const std::string_view kTextsDoNotFitMessage = "Out of memory.";

// With 3 axioms, premises 2 and 5 and an innermost open hypothesis at 4, the first acceptable
// place is 6 and the last is one past the final line.
bool PlaceAcceptable(const ProofSystem& sys, int L, int ref1, int ref2) {
    const int innermost = sys.hypothesisDepth > 0 ? sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)] : 0;
    return sys.axiomCount < L && ref1 < L && ref2 < L && L <= sys.lineCount + 1 && innermost < L;
}

// Moves lines L..lineCount one place down and raises every reference to
// them. Nothing here allocates, so it cannot fail half-way.
void MakeRoom(ProofSystem& sys, int L) noexcept {
    auto raise = [L](int& value) { value = NumberAfterInsertion(value, L); };
    // Runs from the last line down, so slot i + 1 has been vacated before line i moves into it;
    // running upward would overwrite lines not yet moved. Slot lineCount + 1 must exist, which
    // InsertLine ensures by refusing a full system.
    for (int i = sys.lineCount; i >= L; --i) {
        ProofLine& line = sys.lines[static_cast<std::size_t>(i)];
        raise(line.ref1);
        raise(line.ref2);
        // A marker is no line number: with L = 1, raising a hypothesis line's 1 would give 2, a
        // discharge marker.
        if (!ScopeIsMarker(line)) raise(line.scope);
        sys.MoveLine(i, i + 1);
    }
    // Compared before the stack is raised; afterwards a scope whose hypothesis had moved would no
    // longer match its entry.
    const bool scopeIsInnermost =
        sys.hypothesisDepth > 0 && sys.currentScope == sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)];
    for (int k = 1; k <= sys.hypothesisDepth; ++k) raise(sys.hypothesisStack[static_cast<std::size_t>(k)]);
    if (scopeIsInnermost) sys.currentScope = sys.hypothesisStack[static_cast<std::size_t>(sys.hypothesisDepth)];
    for (int& t : sys.templateLine) raise(t);
}

LineInsertion Refused(LineRefusal refusal, std::string_view message) { return LineInsertion{0, refusal, message}; }

}  // namespace

LineInsertion InsertLine(ProofSystem& sys, const NewLine& line, long freeText) {
    if (sys.lineCount >= maxLines) return Refused(LineRefusal::kSystemFull, kSystemFullMessage);
    const int end = sys.lineCount + 1;
    int L = line.position;
    if (line.axiom) {
        // An axiom's impossible position is replaced by the end, not refused.
        if (L < 1 || L > end) L = end;
    } else if (L != end && !PlaceAcceptable(sys, L, line.ref1, line.ref2)) {
        return Refused(LineRefusal::kPlace, {});
    }
    if (line.formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) {
        return Refused(LineRefusal::kTooLarge, kTooLargeMessage);
    }
    if (freeText <= kCreateLineReserve) return Refused(LineRefusal::kMemoryLow, kMemoryLowMessage);
    // freeText is known to be above the reserve here; the cast keeps the comparison signed.
    if (static_cast<long>(line.formula.size() + line.justification.size()) > freeText) {
        return Refused(LineRefusal::kTextsDoNotFit, kTextsDoNotFitMessage);
    }

    // The texts are copied first: nothing after them can fail.
    ProofLine made{line.formula, line.justification, line.ref1, line.ref2,
                   line.axiom ? kScopeAxiom : sys.currentScope};
    // MakeRoom works with the old lineCount, so the count is raised only after it. It leaves slot
    // L empty for SetLine.
    if (L < end) MakeRoom(sys, L);
    ++sys.lineCount;
    sys.SetLine(L, std::move(made));
    sys.jumpList[1] = L;
    sys.jumpCount = 1;
    return LineInsertion{L, LineRefusal::kNone, {}};
}

// With a line inserted at 4, number 3 stays 3 and 4 becomes 5.
int NumberAfterInsertion(int lineNumber, int inserted) { return lineNumber >= inserted ? lineNumber + 1 : lineNumber; }

int EnclosingHypothesis(const ProofSystem& sys, int lineNumber) {
    std::vector<int> open;
    for (int i = 1; i < lineNumber && i <= sys.lineCount; ++i) {
        const ProofLine& line = sys.line(i);
        if (IsHypothesisLine(line)) {
            open.push_back(i);
        } else if (IsDischargeLine(line) && !open.empty()) {
            open.pop_back();
        }
    }
    // The last entry is the proof being closed, the one before it the proof around that. With
    // hypotheses at 2 and 4 and the discharge at 6, the list is 2, 4 and the result is 2.
    return open.size() >= 2 ? open[open.size() - 2] : 0;
}

int HypothesisUnder(const ProofSystem& sys, int lineNumber) {
    if (!sys.IsLine(lineNumber)) return 0;
    const ProofLine& line = sys.line(lineNumber);
    // Also takes out the outer discharge, whose marker is negative, so only a nested one reaches
    // the discharge test below.
    if (line.scope <= 0) return 0;
    if (IsHypothesisLine(line)) return lineNumber;
    if (IsDischargeLine(line)) return EnclosingHypothesis(sys, lineNumber);
    return line.scope;
}

int IsOutOfScope(const ProofSystem& sys, int lineNumber) {
    // A number outside the slots gives 0, the same answer as a usable line, so callers must check
    // the range themselves.
    if (lineNumber < 0 || lineNumber > maxLines) return 0;
    const ProofLine& line = sys.line(lineNumber);
    const int s = line.scope;
    if (sys.currentScope == 0) return s > 0 ? 1 : 0;
    if (sys.currentScope > 0 && s > 0) {
        // A hypothesis line and a discharge line carry markers, not line
        // numbers, in their scope; every other line names its hypothesis.
        const bool hypothesis = IsHypothesisLine(line);
        // A nested discharge rests on the proof around the one it closes:
        // usable only while that proof is open.
        const int enclosing = IsDischargeLine(line) ? EnclosingHypothesis(sys, lineNumber) : -1;
        for (int k = 1; k <= sys.hypothesisDepth; ++k) {
            const int open = sys.hypothesisStack[static_cast<std::size_t>(k)];
            if (lineNumber == open) return 0;
            // -1 means the line is no discharge. 0 means no proof encloses it, which matches no
            // open hypothesis, so the result is 1.
            if (enclosing >= 0) {
                if (enclosing == open) return 0;
                continue;
            }
            if (!hypothesis && s == open) return 0;
        }
        return 1;
    }
    // Inside an open proof, lines with a scope of zero or less, such as axioms, remain usable.
    return 0;
}

}  // namespace corvane
