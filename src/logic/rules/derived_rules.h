// The derived rules DR 1 (hypothetical syllogism) and DR 2 (conjunction).
//
// A derived rule is carried out as ordinary steps: it finds one of the
// template theorems in the system (any alphabetic variant of it, standing
// outside every conditional proof), writes the substitution instance that
// it needs and detaches twice by Rule 1. The three lines are appended.
//
//   DR 1   (X→Y), (Y→Z)   gives (X→Z)   template 1 or 2
//   DR 2   A, B           gives (B+A)   template 0
//
// The plain functions here decide what a derived rule does with its two
// premises and a template line, for the commands and for anyone who
// re-derives a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/language/atoms.h"
#include "logic/language/syntax.h"
#include "logic/store/proof_system.h"

namespace corvane {

// The template theorems by their index in templateTheorems and templateLine.
inline constexpr int kConjunctionTemplate = 0;  // (p→(q→(p+q)))           DR 2
inline constexpr int kSyllogismTemplate = 1;    // ((p→q)→((r→p)→(r→q)))   DR 1, first case
inline constexpr int kChainTemplate = 2;        // ((p→q)→((q→r)→(p→r)))   DR 1, second case

inline const std::string kDerivedRuleOneRefused = "Selected lines do not satisfy conditions of DR 1.";
inline const std::string kDerivedRuleOneConflict = "RCP Conflict.  Cannot perform Derived Rule 1.";
inline const std::string kDerivedRuleTwoRefused = "Cannot perform Derived Rule 2.";

// Whether the formula is an alphabetic variant of the template text.
bool NormalisesTo(std::string_view formula, std::string_view templateText);
// Whether the line may serve as that template: an alphabetic variant of it
// whose scope is 0 or negative (an axiom, a line outside every conditional
// proof, the discharge line of an outermost one).
bool ServesAsTemplate(const ProofLine& line, std::string_view templateText);
// The same for line `line` of the system; false for a number that is no
// line (a remembered template line the system no longer has).
bool ServesAsTemplate(const ProofSystem& system, int line, std::string_view templateText);
// The first of the lines 1..lineCount that serves as the template; 0 when
// none does.
int FindTemplate(const ProofSystem& system, std::string_view templateText);

// How the two premises of DR 1 chain: the template it takes and the
// replacements for the template's p, q and r.
struct SyllogismFit {
    int templateIndex = kSyllogismTemplate;
    ReplacementList replacements;
};

// DR 1 on the decompositions (slots 1..40) of the marked line A and the
// current line B. Both must be implications without an outer prefix. The
// first case, A = (X→Y) and B = (Y→Z), is tried first and takes template 1
// with p/Y, q/Z, r/X; the second, B = (X→Y) and A = (Y→Z), takes template 2
// with p/X, q/Y, r/Z. Nothing when they chain neither way.
std::optional<SyllogismFit> FitSyllogism(const Slots& marked, const Slots& current);
// The same on the two formulas; nothing when either is not a formula.
std::optional<SyllogismFit> FitSyllogism(std::string_view marked, std::string_view current,
                                         const SlotTemplate& slotTemplate);

// DR 2 on the marked line A and the current line B: p/B, q/A, so that the
// conclusion is (B+A).
ReplacementList ConjunctionReplacements(std::string_view marked, std::string_view current);

// The three lines a derived rule writes from a template line.
struct TemplateSteps {
    std::string instance;       // the substitution instance of the template line
    std::string justification;  // its substitution list, with the leading blank
    std::string firstAntecedent;
    std::string middle;  // the consequent of the instance (the first " R1" line)
    std::string secondAntecedent;
    std::string conclusion;  // the consequent of the middle line (the second " R1" line)
};

// The steps from a template line's formula and the replacements for its
// variables in the order of their first appearance. Nothing when a variable
// gets no replacement or the substitution is cancelled (a replacement that
// ends in "~"), or when the instance does not detach twice.
std::optional<TemplateSteps> PlanTemplate(std::string_view templateFormula, const ReplacementList& replacements,
                                          const SlotTemplate& slotTemplate);

}  // namespace corvane
