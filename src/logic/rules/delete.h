// Taking lines out of a system: one line with every line resting on it, or
// every line that the proof of one line does not use. The rewriting is
// done here on the system alone; the commands around it (Delete, Occamize)
// are the editor's tool commands.
//
// A removal first decides every line that goes, then takes them all out in
// one pass: the lines left close up in their order, and every reference,
// scope, template line and line number held outside the system that named
// a line left names it under its new number. The scope markers of
// hypothesis lines (1) and discharge lines (2, -2) are kinds, not line
// numbers: they stay as they are, exactly as InsertLine keeps them when it
// inserts. The open proofs are then read off what is left.
//
// Delete takes a conditional proof as a whole or not at all: a removed
// hypothesis takes every line inside its proof and its discharge line; a
// removed discharge line takes the hypothesis it closes, and so the proof.
// The one exception is the discharge line deleted itself when no proof
// opens or closes after it (Delete takes only the discharge of a proof
// nested in one still open): its proof is open again, as it was before it
// was closed.
// Occamize keeps the proofs around the lines it keeps whole up to its
// target line; a discharge after the target goes and leaves its proof
// open. Either way what is left nests as before, and every 2 and -2 still
// closes a proof at the depth its mark says.
//
// A reference outside 1 .. lineCount, or to the line itself or a later
// line, names no line (a hand-edited file may hold such references): it is
// never followed and never used as an index.
#pragma once

#include <vector>

#include "logic/store/proof_system.h"

namespace corvane {

// A line number held outside the system (the marked line, the source line
// of the substitution editor, a template line) after the lines `removed`
// (ascending, numbered as before the removal) were taken out: lowered by
// the removed lines before it; 0 when it was removed itself. Numbers below
// 1 stay as they are.
int NumberAfterRemoval(int lineNumber, const std::vector<int>& removed);

// Whether line i opens a conditional proof: a hypothesis line derived from
// itself, as Load recognises one.
bool OpensProof(const ProofSystem& system, int i);

// Reads the open conditional proofs off the lines, as Load does: the
// open-proof stack, its depth and currentScope.
void ReadOpenProofs(ProofSystem& system);

// Whether Delete takes line d: a line with a first reference, not the
// discharge of an outermost proof, and either in scope or a hypothesis.
bool MayDeleteLine(const ProofSystem& system, int d);

// Delete on the system: removes line d and every line that rests on it,
// directly or through other removed lines, with the whole conditional
// proof of every removed hypothesis or discharge line (and what rests on
// those lines in turn); only a discharge line d after which no proof opens
// or closes leaves its proof, which is open again. The numbers of the removed lines
// as they were before, ascending; empty, and nothing changed, when d is no
// line. Checks nothing about d beyond its being a line.
std::vector<int> DeleteLine(ProofSystem& system, int d);

// The lines the proof of line t uses, indexed 1 .. lineCount: t, the lines
// its references and its scope name, and so on back; the hypothesis of every conditional
// proof around a kept line; the hypothesis a kept discharge line closes;
// and the discharge line of a kept hypothesis when it is not after t, so
// that the kept lines nest as they did. Empty when t is no line.
std::vector<bool> LinesNeeded(const ProofSystem& system, int t);

// Occamize on the system: removes every line after t and every line
// before t that LinesNeeded does not keep. The numbers of the removed
// lines as they were before, ascending; empty, and nothing changed, when t
// is no line.
std::vector<int> OccamizeLines(ProofSystem& system, int t);

}  // namespace corvane
