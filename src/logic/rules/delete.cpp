#include "logic/rules/delete.h"

#include <algorithm>
#include <cstddef>

namespace corvane {

namespace {

int& StackEntry(ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The number of lines the system holds, never more than the store has.
int LineCount(const ProofSystem& system) { return std::clamp(system.lineCount, 0, maxLines); }

// Whether `ref`, held by line `holder`, names a line: an earlier one.
bool NamesEarlierLine(int ref, int holder) { return ref >= 1 && ref < holder; }

// Calls `visit` with every earlier line that line i rests on: the lines
// its references name and, for a line that is no hypothesis or discharge
// line, the hypothesis its scope names. A line may come twice.
template <typename Visit>
void ForEachPremise(const ProofSystem& system, int i, Visit visit) {
    const ProofLine& line = system.line(i);
    if (NamesEarlierLine(line.ref1, i)) visit(line.ref1);
    if (NamesEarlierLine(line.ref2, i)) visit(line.ref2);
    if (!ScopeIsMarker(line) && NamesEarlierLine(line.scope, i)) visit(line.scope);
}

// The structure of the conditional proofs, read line by line as Load reads
// it: for each line the innermost proof around it, for a discharge line
// the hypothesis it closes, for a hypothesis line its discharge line.
struct ProofNesting {
    std::vector<int> enclosing;
    std::vector<int> closes;
    std::vector<int> closedBy;
};

ProofNesting ReadNesting(const ProofSystem& system) {
    const int count = LineCount(system);
    ProofNesting n;
    n.enclosing.assign(At(count) + 1, 0);
    n.closes.assign(At(count) + 1, 0);
    n.closedBy.assign(At(count) + 1, 0);
    std::vector<int> open;
    auto top = [&open] { return open.empty() ? 0 : open.back(); };
    for (int i = 1; i <= count; ++i) {
        const ProofLine& line = system.line(i);
        if (OpensProof(system, i)) {
            n.enclosing[At(i)] = top();
            open.push_back(i);
        } else if (IsDischargeLine(line) && !open.empty()) {
            const int hypothesis = open.back();
            open.pop_back();
            if (line.scope == kScopeOuterDischarge) open.clear();
            n.closes[At(i)] = hypothesis;
            n.closedBy[At(hypothesis)] = i;
            n.enclosing[At(i)] = top();
        } else {
            n.enclosing[At(i)] = top();
        }
    }
    return n;
}

// For every line, the later lines that rest on it (ForEachPremise): those
// of line i are lines[first[i] .. first[i + 1]).
struct Dependants {
    std::vector<int> first;
    std::vector<int> lines;
};

Dependants ReadDependants(const ProofSystem& system) {
    const int count = LineCount(system);
    Dependants d;
    d.first.assign(At(count) + 2, 0);
    for (int i = 1; i <= count; ++i) ForEachPremise(system, i, [&d](int premise) { ++d.first[At(premise) + 1]; });
    for (int i = 1; i <= count + 1; ++i) d.first[At(i)] += d.first[At(i) - 1];
    d.lines.resize(At(d.first[At(count) + 1]));
    std::vector<int> filled(d.first.begin(), d.first.end() - 1);
    for (int i = 1; i <= count; ++i) {
        ForEachPremise(system, i, [&](int premise) { d.lines[At(filled[At(premise)]++)] = i; });
    }
    return d;
}

// Whether a proof opens or closes on a line after line d.
bool ProofOpensOrClosesAfter(const ProofSystem& system, int d) {
    for (int j = d + 1; j <= LineCount(system); ++j) {
        if (OpensProof(system, j) || IsDischargeLine(system.line(j))) return true;
    }
    return false;
}

// The lines Delete of line d takes, indexed 1 .. lineCount: d; every line
// resting on a taken line; for a taken hypothesis line every hypothesis
// and discharge line inside its proof and the discharge line that closes
// it; for a taken discharge line the hypothesis it closes, except when it
// is d itself and no proof opens or closes after it. The other lines
// inside a taken proof rest on its hypothesis or on the hypothesis of a
// proof inside it, and go through them. Each line is taken once and each
// proof gone through once, apart from the proofs inside one that was gone
// through before them.
std::vector<bool> LinesToDelete(const ProofSystem& system, int d) {
    const int count = LineCount(system);
    const ProofNesting nesting = ReadNesting(system);
    // The proof that d closes can be the innermost open one again when
    // every line after d lies in the proofs that stay open around it.
    const bool reopens = nesting.closes[At(d)] > 0 && !ProofOpensOrClosesAfter(system, d);
    const Dependants dependants = ReadDependants(system);
    std::vector<bool> taken(At(count) + 1, false);
    // Hypotheses whose proofs have been gone through: an inner proof is
    // gone through with the proof around it.
    std::vector<bool> proofTaken(At(count) + 1, false);
    std::vector<int> pending;
    auto take = [&](int i) {
        if (i < 1 || i > count || taken[At(i)]) return;
        taken[At(i)] = true;
        pending.push_back(i);
    };
    take(d);
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        for (int k = dependants.first[At(i)]; k < dependants.first[At(i) + 1]; ++k) take(dependants.lines[At(k)]);
        if (OpensProof(system, i)) {
            if (proofTaken[At(i)]) continue;
            proofTaken[At(i)] = true;
            // An open proof reaches to the last line.
            const int last = nesting.closedBy[At(i)] > 0 ? nesting.closedBy[At(i)] : count;
            for (int j = i + 1; j <= last; ++j) {
                if (OpensProof(system, j)) {
                    proofTaken[At(j)] = true;
                    take(j);
                } else if (IsDischargeLine(system.line(j))) {
                    take(j);
                }
            }
        } else if (i != d || !reopens) {
            take(nesting.closes[At(i)]);
        }
    }
    return taken;
}

// Takes the lines marked in `removed` (indexed 1 .. lineCount) out in one
// pass: each line left moves to its new place with its references and
// scope renumbered; then the template lines, the axiom count and the open
// proofs follow. The numbers of the removed lines as they were, ascending.
std::vector<int> TakeOut(ProofSystem& system, const std::vector<bool>& removed) {
    const int count = LineCount(system);
    std::vector<int> newNumber(At(count) + 1, 0);
    std::vector<int> gone;
    int left = 0;
    for (int i = 1; i <= count; ++i) {
        if (removed[At(i)]) {
            gone.push_back(i);
        } else {
            newNumber[At(i)] = ++left;
        }
    }
    if (gone.empty()) return gone;
    const int goneCount = static_cast<int>(gone.size());
    // As NumberAfterRemoval, without the search.
    auto renumber = [&](int& value) {
        if (value < 1) return;
        value = value > count ? value - goneCount : newNumber[At(value)];
    };
    int axiomsGone = 0;
    for (int i = 1; i <= count; ++i) {
        ProofLine& line = system.line(i);
        if (removed[At(i)]) {
            if (line.scope == kScopeAxiom) ++axiomsGone;
            continue;
        }
        renumber(line.ref1);
        renumber(line.ref2);
        if (!ScopeIsMarker(line)) renumber(line.scope);
        system.MoveLine(i, newNumber[At(i)]);
    }
    for (int i = left + 1; i <= count; ++i) system.ClearLine(i);
    system.lineCount = left;
    system.axiomCount = std::max(0, system.axiomCount - axiomsGone);
    for (int& t : system.templateLine) t = NumberAfterRemoval(t, gone);
    ReadOpenProofs(system);
    return gone;
}

}  // namespace

int NumberAfterRemoval(int lineNumber, const std::vector<int>& removed) {
    if (lineNumber < 1) return lineNumber;
    const auto at = std::lower_bound(removed.begin(), removed.end(), lineNumber);
    if (at != removed.end() && *at == lineNumber) return 0;
    return lineNumber - static_cast<int>(at - removed.begin());
}

bool OpensProof(const ProofSystem& system, int i) {
    if (!system.IsLine(i)) return false;
    const ProofLine& line = system.line(i);
    return IsHypothesisLine(line) && line.ref1 == i;
}

void ReadOpenProofs(ProofSystem& system) {
    system.hypothesisStack.fill(0);
    int depth = 0;
    for (int i = 1; i <= LineCount(system); ++i) {
        const ProofLine& line = system.line(i);
        if (OpensProof(system, i)) {
            // Deeper than the stack holds cannot be recorded; Load refuses
            // such a system as past a limit.
            if (depth < kHypothesisStackSize) StackEntry(system, ++depth) = i;
        } else if (IsDischargeLine(line) && depth > 0) {
            if (line.scope == kScopeOuterDischarge) {
                while (depth > 0) StackEntry(system, depth--) = 0;
            } else {
                StackEntry(system, depth--) = 0;
            }
        }
    }
    system.hypothesisDepth = depth;
    system.currentScope = depth > 0 ? StackEntry(system, depth) : 0;
}

bool MayDeleteLine(const ProofSystem& system, int d) {
    if (!system.IsLine(d)) return false;
    const ProofLine& line = system.line(d);
    if (line.ref1 == 0) return false;
    if (line.scope == kScopeOuterDischarge) return false;
    return IsOutOfScope(system, d) == 0 || IsHypothesisLine(line);
}

std::vector<int> DeleteLine(ProofSystem& system, int d) {
    if (!system.IsLine(d)) return {};
    return TakeOut(system, LinesToDelete(system, d));
}

std::vector<bool> LinesNeeded(const ProofSystem& system, int t) {
    if (!system.IsLine(t)) return {};
    const ProofNesting nesting = ReadNesting(system);
    std::vector<bool> needed(At(LineCount(system)) + 1, false);
    std::vector<int> pending;
    auto need = [&](int i) {
        if (i < 1 || i > t || needed[At(i)]) return;
        needed[At(i)] = true;
        pending.push_back(i);
    };
    need(t);
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        // A line inside a proof names its hypothesis in its scope.
        ForEachPremise(system, i, need);
        need(nesting.enclosing[At(i)]);
        need(nesting.closes[At(i)]);
        need(nesting.closedBy[At(i)]);  // only when not after t
    }
    return needed;
}

std::vector<int> OccamizeLines(ProofSystem& system, int t) {
    if (!system.IsLine(t)) return {};
    std::vector<bool> removed = LinesNeeded(system, t);
    removed.flip();
    return TakeOut(system, removed);
}

}  // namespace corvane
