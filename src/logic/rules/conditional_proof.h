// Conditional proof: a hypothesis opened on a line of its own, lines
// derived under it, and the proof discharged by the implication from the
// hypothesis to the last line. The lines and the bookkeeping of the open
// proofs are plain functions of their inputs, for the commands and for
// anyone who re-derives a saved system line by line.
//
//   n   P        HP    ref1 n,   scope 1
//   ... lines derived under P, scope n
//   m   (P→C)    RCP   ref1 n, ref2 m - 1 (the conclusion C),
//                      scope 2 inside another open proof, -2 outermost
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/language/syntax.h"
#include "logic/store/proof_system.h"

namespace corvane {

// Conditional proofs nest at most this deep.
inline constexpr int kMaxOpenProofs = 10;

// The words the two kinds of line are justified by (after a blank).
inline const std::string kHypothesisWord = "HP";
inline const std::string kDischargeWord = "RCP";

// Whether another conditional proof may be opened while `hypothesisDepth`
// are open.
bool CanOpenProof(int hypothesisDepth);

// The hypothesis as line `lineNumber`: the formula as typed, justified
// " HP", derived from itself, with the hypothesis marker as its scope.
ProofLine HypothesisLine(std::string formula, int lineNumber);

// (P→C): the discharge of hypothesis P with conclusion C.
std::string DischargeFormula(std::string_view hypothesis, std::string_view conclusion);

// The scope marker of the line that closes the innermost of
// `hypothesisDepth` open proofs: -2 when it is the outermost, else 2.
int DischargeScope(int hypothesisDepth);

// The line that closes the innermost of `hypothesisDepth` open proofs,
// whose hypothesis is line `hypothesisLine`, with line `conclusionLine` as
// its conclusion.
ProofLine DischargeLine(std::string_view hypothesis, int hypothesisLine, std::string_view conclusion,
                        int conclusionLine, int hypothesisDepth);

// The line that closes the innermost open proof of the system, to follow
// its last line, the conclusion. Nothing when no conditional proof is open.
std::optional<ProofLine> DischargeLine(const ProofSystem& system);

// The open proofs: OpenProof makes `hypothesisLine` the innermost open
// hypothesis and the scope of the lines created next; CloseProof closes the
// innermost one, and the lines created next belong to the enclosing proof,
// or to none. Opening past kMaxOpenProofs, or closing with none open,
// changes nothing and gives false.
bool OpenProof(ProofSystem& system, int hypothesisLine);
bool CloseProof(ProofSystem& system);
// The hypothesis line of the innermost open proof; 0 when none is open.
int InnermostHypothesis(const ProofSystem& system);

// An open hypothesis: its line and its formula.
struct OpenHypothesis {
    int line = 0;
    std::string formula;
};

// The hypotheses of the open proofs of a system, outermost first, each with
// its formula (empty for a number on the stack that is no line).
std::vector<OpenHypothesis> OpenHypotheses(const ProofSystem& system);

// Fills slots 1..40 with the decomposition of a formula and keeps behind
// slot 40 whatever the decomposition leaves aside (letters or negation
// signs behind the whole formula), so that slots 1..40 joined give the text
// back. False, with slots 1..40 empty, when the text is no formula.
bool SlotsOfWholeText(std::string_view text, const SlotTemplate& slotTemplate, Slots& slots);

}  // namespace corvane
