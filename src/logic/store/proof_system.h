// The system: up to 1000 numbered lines with their justifications, the
// lines they were derived from and their conditional-proof scope.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

struct Program;

// Values of ProofLine::scope.
inline constexpr int kScopeAxiom = -1;
inline constexpr int kScopeOutside = 0;
inline constexpr int kScopeHypothesis = 1;
inline constexpr int kScopeNestedDischarge = 2;
inline constexpr int kScopeOuterDischarge = -2;
inline constexpr int deletionMark = -99;

inline constexpr int maxLines = 1000;
inline constexpr int kMaxFormulaLength = 254;
inline constexpr int kHypothesisStackSize = 20;
inline constexpr int kJumpListSize = 16;

// The text store behind FreeTextMemory.
inline constexpr std::size_t kTextStoreBytes = 640 * 1024;
// CreateLine refuses a line at or below this much free text memory.
inline constexpr long kCreateLineReserve = 1500;
// The main loop stops taking commands at or below this much.
inline constexpr long kMainLoopReserve = 1256;

inline const std::string kHypothesisJustification = " HP";
inline const std::string kDischargeJustification = " RCP";

struct ProofLine {
    std::string formula;
    std::string justification;
    int ref1 = 0;
    int ref2 = 0;
    int scope = 0;

    bool operator==(const ProofLine&) const = default;
};

struct ProofSystem {
    // Slot 0 is a scratch slot; 1..lineCount are the system. The texts of a
    // slot are written only through the writers below, which keep the figure
    // of their bytes; ref1, ref2 and scope may be written through line(n).
    std::vector<ProofLine> lines = std::vector<ProofLine>(maxLines + 1);
    int lineCount = 0;
    int axiomCount = 0;
    int hypothesisDepth = 0;
    std::array<int, kHypothesisStackSize + 1> hypothesisStack{};  // 1-based
    int currentScope = 0;
    int pendingLine = 0;  // 0 ask, n line n, -1 axiom mode
    std::array<int, 3> templateLine{};
    std::array<std::string, 3> templateText{};
    std::array<int, kJumpListSize + 1> jumpList{};  // 1-based
    int jumpCount = 0;
    int jumpIndex = 0;
    // Capacity of the text store; a smaller store can be set for tests.
    std::size_t textCapacity = kTextStoreBytes;

    ProofLine& line(int n) { return lines.at(static_cast<std::size_t>(n)); }
    const ProofLine& line(int n) const { return lines.at(static_cast<std::size_t>(n)); }

    // The writers of the slots' texts.
    void SetLine(int n, ProofLine value);
    void SetFormula(int n, std::string formula);
    void SetJustification(int n, std::string justification);
    void ClearLine(int n);
    // Slot `to` takes the line of slot `from`, which is left empty.
    void MoveLine(int from, int to);
    // Every slot emptied.
    void ClearLines();

    // The bytes of the formulas and justifications of all slots, scratch
    // slot included, as the writers have kept them: no walk over the slots.
    std::size_t LineTextBytes() const { return lineTextBytes_; }
    // The same figure from a walk over every slot.
    std::size_t CountTextBytes() const;
    // Takes the figure from a walk, after lines were filled in directly.
    void RecountTextBytes() { lineTextBytes_ = CountTextBytes(); }

    bool operator==(const ProofSystem&) const = default;

private:
    std::size_t lineTextBytes_ = 0;
};

// A hypothesis line carries the marker 1 in its scope, a discharge line 2 or
// -2; every other line's positive scope is a line number. The markers stay
// as they are when lines are renumbered.
bool IsHypothesisLine(const ProofLine& line);
bool IsDischargeLine(const ProofLine& line);
bool ScopeIsMarker(const ProofLine& line);

// The hypothesis of the proof that encloses the nested discharge at
// `lineNumber`: the proof that was open around the one it closes, read off
// the lines before it. 0 when there is none.
int EnclosingHypothesis(const ProofSystem& sys, int lineNumber);

// The hypothesis line `lineNumber` rests on: the line itself for a
// hypothesis, the proof around the one it closes for a nested discharge,
// the hypothesis its scope names for a line inside a proof; 0 for a line
// that rests on none (an axiom, a line outside every proof, the discharge
// of an outermost proof), and for a number that is no line.
int HypothesisUnder(const ProofSystem& sys, int lineNumber);

// 1 when the line may not serve as a premise, else 0: the test of the
// system as it stands, read from currentScope and the open-proof stack.
int IsOutOfScope(const ProofSystem& system, int lineNumber);

}  // namespace corvane
