// Taking lines out of a system: one line, every line resting on it, or
// every line that the proof of one line does not use. The rewriting is
// done here on the system alone; the commands around it (Delete, Occamize,
// Mem) are in delete.cpp.
//
// Removing line d is the inverse of inserting one: the later lines move up
// one place, every reference, scope and open-proof entry that pointed past
// d is lowered by one, and a line that pointed at d is marked deletionMark
// so that it goes in turn. The scope markers of hypothesis lines (1) and
// discharge lines (2, -2) are kinds, not line numbers: they stay as they
// are, exactly as CreateLine keeps them when it inserts.
//
// A reference outside 1 .. lineCount, or to the line itself or a later
// line, names no line (a hand-edited file may hold such references): it is
// never followed and never used as an index.
#pragma once

#include <vector>

#include "store/proof_system.h"

namespace corvane {

struct Program;

// A line number held outside the system (the marked line, the source line
// of the substitution editor) after line `removed` was taken out: a later
// line is one lower, the removed line itself becomes 0.
int FollowRemoval(int lineNumber, int removed);

// Whether line i opens a conditional proof: a hypothesis line derived from
// itself, as Load recognises one.
bool OpensProof(const ProofSystem& system, int i);

// Removes line d (1 <= d <= lineCount). Lines after d that name d in a
// reference or in their scope are marked deletionMark; when d opens a
// conditional proof, every hypothesis and discharge line inside that
// proof is marked too, so that its inner proofs go with it. The axiom
// count, the open-proof stack, currentScope and the template lines follow.
// False, and nothing changed, when d is no line.
bool RemoveLine(ProofSystem& system, int d);

// Removes, from position `from` to the end, every line marked
// deletionMark, one forward pass. The positions removed, in order, each as
// numbered at the moment it went.
std::vector<int> RemoveMarkedLines(ProofSystem& system, int from);

// Reads the open conditional proofs off the lines, as Load does: the
// open-proof stack, its depth and currentScope.
void ReadOpenProofs(ProofSystem& system);

// Whether Delete takes line d: a line with a first reference, not the
// discharge of an outermost proof, and either in scope or a hypothesis.
bool MayDeleteLine(const Program& p, int d);

// Delete on the system: removes line d and every line that rests on it;
// the open proofs are then read off what is left (a removed discharge line
// opens its proof again). The positions removed, as RemoveMarkedLines
// gives them. Checks nothing about d beyond its being a line.
std::vector<int> DeleteLine(ProofSystem& system, int d);

// The lines the proof of line t uses, indexed 1 .. lineCount: t, the lines
// its references and its scope name, and so on back; the hypothesis of every conditional
// proof around a kept line; the hypothesis a kept discharge line closes;
// and the discharge line of a kept hypothesis when it is not after t, so
// that the kept lines nest as they did. Empty when t is no line.
std::vector<bool> LinesNeeded(const ProofSystem& system, int t);

// Occamize on the system: removes every line after t, then every line
// before t that LinesNeeded does not keep, from t - 1 back to 1; the open
// proofs are then read off what is left. The positions removed, in order.
// Nothing happens when t is no line.
std::vector<int> OccamizeLines(ProofSystem& system, int t);

}  // namespace corvane
