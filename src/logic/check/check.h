// Checking a saved system: every line derived again from the lines it
// names, by the same rule functions the editor's commands use, so that the
// editor and the checker never disagree about a line.
#pragma once

#include <string>
#include <vector>

#include "logic/store/proof_system.h"

namespace corvane {

// One line that does not follow.
struct LineFault {
    int line = 0;               // 1-based
    std::string justification;  // the kind of line as it is named: "Axiom", "HP", "R1", "R2", "D1".."D4", "RR", "R3", "RCP", or the word the line carries
    std::string reason;         // in the user's words, e.g. "line 5 is not an implication whose antecedent is line 3"

    bool operator==(const LineFault&) const = default;
};

struct SystemCheck {
    int lines = 0;
    int axioms = 0;      // lines Load makes axioms (justified " Axiom", or anything else beginning " A"), faulty ones included
    int hypotheses = 0;  // lines justified " HP" that name themselves, as Load opens a proof for, faulty ones included
    std::vector<LineFault> faults;  // in line order, at most one a line
};

// Checks lines 1..n (as ParseSystemFile gives them, lines[0] being line 1)
// in order. A line is checked as the system stands just before it: the
// lines above it and the conditional proofs they leave open. A line placed
// above later ones is checked as it was made: with the proof its scope
// names as the innermost open one.
//
// Formulas in the reasons are in the program's own bytes (code page 437,
// byte 26 for the implication sign), as the lines hold them.
SystemCheck CheckLines(const std::vector<ProofLine>& lines);

}  // namespace corvane
