// The system: up to 1000 numbered lines with their justifications, the
// lines they were derived from and their conditional-proof scope; the test
// of which lines may serve as premises; and the making of a new line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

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

// The text store: the texts of the lines beside the program's other texts.
inline constexpr std::size_t kTextStoreBytes = 640 * 1024;
// InsertLine refuses a line at or below this much free text memory.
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

    // Whether n names a line of the system: 1 .. lineCount, and never a
    // slot past the store, whatever lineCount says.
    bool IsLine(int n) const { return n >= 1 && n <= lineCount && n <= maxLines; }

    // The writers of the slots' texts.
    void SetLine(int n, ProofLine value);
    void SetFormula(int n, std::string formula);
    void SetJustification(int n, std::string justification);
    void ClearLine(int n);
    // Slot `to` takes the line of slot `from`, which is left empty.
    void MoveLine(int from, int to);
    // Every slot emptied.
    void ClearLines();
    // The system as a new one: no lines, no open proof, no wanted line
    // position, no templates, an empty jump list. The text store keeps its
    // capacity.
    void Reset();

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

// A line to be made, and the place it is wanted at.
struct NewLine {
    std::string formula;
    std::string justification;
    int ref1 = 0;
    int ref2 = 0;
    int position = 0;    // the wanted line number
    // An axiom takes the scope kScopeAxiom and goes where it is wanted
    // among the lines, or after the last one when that names no place;
    // any other line takes currentScope and only a place that is after the
    // axioms, its premises and the innermost open hypothesis.
    bool axiom = false;
};

// Why InsertLine made no line, in the order it asks.
enum class LineRefusal {
    kNone,
    kSystemFull,     // maxLines lines already
    kPlace,          // the wanted position is no place the line may take
    kTooLarge,       // the formula is longer than kMaxFormulaLength
    kMemoryLow,      // at most kCreateLineReserve bytes of text memory free
    kTextsDoNotFit,  // the formula and justification are larger than what is free
};

struct LineInsertion {
    int line = 0;  // the number of the new line; 0 when none was made
    LineRefusal refusal = LineRefusal::kNone;
    // The program's message for the refusal, one row; empty when a line
    // was made, and for kPlace, where the editor asks for another place.
    std::string_view message;

    bool operator==(const LineInsertion&) const = default;
};

// Makes one line at the wanted place, `freeText` being the bytes of the
// text store that are still free. The end of the system
// is always a place. A line put before others moves them one place down:
// every reference, the scope of every line that names a hypothesis (the
// markers of hypothesis and discharge lines stay as they are), the
// open-proof stack, currentScope and the template lines follow. The new
// line is then the jump list's one entry. A refused line changes nothing.
LineInsertion InsertLine(ProofSystem& system, const NewLine& line, long freeText);

// A line number held outside the system (the marked line, the source line
// of the substitution editor) after InsertLine put a line at `inserted`
// before the lines there: one higher from `inserted` on.
int NumberAfterInsertion(int lineNumber, int inserted);

}  // namespace corvane
