// Delete, Occamize and Mem.
#include "tools/delete.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/commands.h"
#include "app/program.h"
#include "ui/menus.h"
#include "ui/proof_window.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

int& StackEntry(ProofSystem& system, int k) { return system.hypothesisStack[static_cast<std::size_t>(k)]; }

// The number of lines the system holds, never more than the store has.
int LineCount(const ProofSystem& system) { return std::clamp(system.lineCount, 0, maxLines); }

bool IsLine(const ProofSystem& system, int i) { return i >= 1 && i <= LineCount(system); }

// Whether `ref`, held by line `holder`, names a line: an earlier one.
bool NamesEarlierLine(int ref, int holder) { return ref >= 1 && ref < holder; }

void Mark(ProofLine& line) { line.scope = deletionMark; }

// Marks every hypothesis and discharge line inside the proof that line h
// opens, and the discharge line that closes it.
void MarkProofInside(ProofSystem& system, int h) {
    int depth = 1;
    for (int j = h + 1; j <= LineCount(system); ++j) {
        ProofLine& line = system.line(j);
        if (OpensProof(system, j)) {
            ++depth;
            Mark(line);
        } else if (IsDischargeLine(line)) {
            depth = line.scope == kScopeOuterDischarge ? 0 : depth - 1;
            Mark(line);
            if (depth <= 0) return;
        }
    }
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
    n.enclosing.assign(static_cast<std::size_t>(count) + 1, 0);
    n.closes.assign(static_cast<std::size_t>(count) + 1, 0);
    n.closedBy.assign(static_cast<std::size_t>(count) + 1, 0);
    std::vector<int> open;
    auto top = [&open] { return open.empty() ? 0 : open.back(); };
    for (int i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const ProofLine& line = system.line(i);
        if (OpensProof(system, i)) {
            n.enclosing[at] = top();
            open.push_back(i);
        } else if (IsDischargeLine(line) && !open.empty()) {
            const int hypothesis = open.back();
            open.pop_back();
            if (line.scope == kScopeOuterDischarge) open.clear();
            n.closes[at] = hypothesis;
            n.closedBy[static_cast<std::size_t>(hypothesis)] = i;
            n.enclosing[at] = top();
        } else {
            n.enclosing[at] = top();
        }
    }
    return n;
}

}  // namespace

int FollowRemoval(int lineNumber, int removed) {
    if (lineNumber > removed) return lineNumber - 1;
    if (lineNumber == removed) return 0;
    return lineNumber;
}

bool OpensProof(const ProofSystem& system, int i) {
    if (!IsLine(system, i)) return false;
    const ProofLine& line = system.line(i);
    return IsHypothesisLine(line) && line.ref1 == i;
}

namespace {

// Removes line d alone: the lines after it move up and follow, and those
// that name d are marked; the proof that d may open is left to the caller.
void RemoveOneLine(ProofSystem& system, int d) {
    const int count = LineCount(system);
    if (system.line(d).scope == kScopeAxiom && system.axiomCount > 0) --system.axiomCount;

    // The open proofs: entries past d move down, d itself leaves the stack.
    const int depth = std::clamp(system.hypothesisDepth, 0, kHypothesisStackSize);
    int kept = 0;
    for (int k = 1; k <= depth; ++k) {
        const int entry = StackEntry(system, k);
        if (entry == d) continue;
        StackEntry(system, ++kept) = entry > d ? entry - 1 : entry;
    }
    for (int k = kept + 1; k <= depth; ++k) StackEntry(system, k) = 0;
    system.hypothesisDepth = kept;
    system.currentScope = kept > 0 ? StackEntry(system, kept) : 0;

    for (int i = d; i < count; ++i) {
        ProofLine& next = system.line(i + 1);
        const bool marker = ScopeIsMarker(next);
        bool namesRemoved = false;
        auto follow = [d, &namesRemoved](int& value) {
            if (value > d) {
                --value;
            } else if (value == d) {
                namesRemoved = true;
            }
        };
        follow(next.ref1);
        follow(next.ref2);
        if (!marker) follow(next.scope);
        if (namesRemoved) Mark(next);
        system.MoveLine(i + 1, i);
    }

    for (int& t : system.templateLine) t = FollowRemoval(t, d);
    system.ClearLine(count);
    system.lineCount = count - 1;
}

}  // namespace

bool RemoveLine(ProofSystem& system, int d) {
    if (!IsLine(system, d)) return false;
    if (OpensProof(system, d)) MarkProofInside(system, d);
    RemoveOneLine(system, d);
    return true;
}

std::vector<int> RemoveMarkedLines(ProofSystem& system, int from) {
    std::vector<int> removed;
    int j = std::max(from, 1);
    while (j <= LineCount(system)) {
        if (system.line(j).scope == deletionMark) {
            RemoveLine(system, j);
            removed.push_back(j);
        } else {
            ++j;
        }
    }
    return removed;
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

bool MayDeleteLine(const Program& p, int d) {
    const ProofSystem& system = p.system;
    if (!IsLine(system, d)) return false;
    const ProofLine& line = system.line(d);
    if (line.ref1 == 0) return false;
    if (line.scope == kScopeOuterDischarge) return false;
    return IsOutOfScope(p, d) == 0 || IsHypothesisLine(line);
}

std::vector<int> DeleteLine(ProofSystem& system, int d) {
    std::vector<int> removed;
    if (!RemoveLine(system, d)) return removed;
    removed.push_back(d);
    const std::vector<int> dependants = RemoveMarkedLines(system, d);
    removed.insert(removed.end(), dependants.begin(), dependants.end());
    ReadOpenProofs(system);
    return removed;
}

std::vector<bool> LinesNeeded(const ProofSystem& system, int t) {
    if (!IsLine(system, t)) return {};
    const ProofNesting nesting = ReadNesting(system);
    std::vector<bool> needed(static_cast<std::size_t>(LineCount(system)) + 1, false);
    std::vector<int> pending;
    auto need = [&](int i) {
        if (i < 1 || i > t || needed[static_cast<std::size_t>(i)]) return;
        needed[static_cast<std::size_t>(i)] = true;
        pending.push_back(i);
    };
    need(t);
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        const std::size_t at = static_cast<std::size_t>(i);
        const ProofLine& line = system.line(i);
        if (NamesEarlierLine(line.ref1, i)) need(line.ref1);
        if (NamesEarlierLine(line.ref2, i)) need(line.ref2);
        // A line inside a proof names its hypothesis in its scope.
        if (!ScopeIsMarker(line) && NamesEarlierLine(line.scope, i)) need(line.scope);
        need(nesting.enclosing[at]);
        need(nesting.closes[at]);
        need(nesting.closedBy[at]);  // only when not after t
    }
    return needed;
}

std::vector<int> OccamizeLines(ProofSystem& system, int t) {
    std::vector<int> removed;
    if (!IsLine(system, t)) return removed;
    const std::vector<bool> needed = LinesNeeded(system, t);
    // Lines go from the bottom up, one at a time: what a removed line's
    // proof held has gone before it (a kept line keeps the hypotheses
    // around it, a kept discharge the hypothesis it closes), so nothing is
    // marked for removal, and a later proof's lines must never be.
    while (LineCount(system) > t) {
        removed.push_back(LineCount(system));
        RemoveOneLine(system, LineCount(system));
    }
    // Removing line i renumbers only the lines after it, so the numbers
    // below i that `needed` is indexed by still hold.
    for (int i = t - 1; i >= 1; --i) {
        if (needed[static_cast<std::size_t>(i)]) continue;
        RemoveOneLine(system, i);
        removed.push_back(i);
    }
    ReadOpenProofs(system);
    return removed;
}

namespace {

// The marked line and the substitution editor's source line follow the
// removals; a removed marked line ends the marking.
void FollowRemovals(Program& p, const std::vector<int>& removed) {
    ViewState& v = p.view;
    const int marked = v.blockLine;
    for (const int d : removed) {
        v.blockLine = FollowRemoval(v.blockLine, d);
        p.substitution.sourceLine = FollowRemoval(p.substitution.sourceLine, d);
    }
    if (marked > 0 && v.blockLine == 0) {
        v.blockText.clear();
        ShowWorkLineNumber(p);
        p.screen().SetColour(p.settings.colour1, p.settings.colour2);
    } else if (v.blockLine != marked) {
        ShowWorkLineNumber(p);
        ShowWorkLine(p);
    }
}

}  // namespace

void DeleteCommand(Program& p) {
    const int d = p.view.currentLine;
    if (!MayDeleteLine(p, d)) {
        ShowMessage(p, "Cannot delete this line.");
        DrawBars(p, p.menu.menuLevel, 0);
        return;
    }
    FollowRemovals(p, DeleteLine(p.system, d));
    ViewState& v = p.view;
    v.colDelta = -kMaxFormulaLength;
    v.lineDelta = 0;
    ApplyMove(p);
    // The cursor stays on the first formula column whichever key started
    // the command.
    v.cursorCol = v.newCol;
    v.cursorRow = v.newRow;
    DrawBars(p, p.menu.menuLevel, 0);
}

void OccamizeCommand(Program& p) {
    const int t = p.view.currentLine;
    DrawBars(p, kBarContinue, 3);
    ClearRows(p, 15, 17);
    Screen& s = p.screen();
    s.Locate(15, 1);
    s.Print("WARNING:  This function deletes all lines which are not used in proving");
    s.Locate(16, 1);
    s.Print("          the current line.");
    WaitKey(p, 0, 0, 1);
    if (p.input.keyKind == 1 && p.input.keyCode == kKeyEnter) {
        PleaseWait(p);
        s.SetColour(p.settings.colour1, p.settings.colour2);
        FollowRemovals(p, OccamizeLines(p.system, t));
    }
    ViewState& v = p.view;
    v.topLine = 1;
    v.cursorRow = 2;
    v.cursorCol = 6;
    v.newRow = 2;
    v.newCol = 6;
    v.scrollOffset = 1;
    // The key that answered the warning moves nothing.
    ComputedMove(p, 0);
    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
}

void MemCommand(Program& p) {
    ClearRows(p, 15, 17);
    p.screen().Print("Free Memory = " + NumberText(FreeTextMemory(p)) + " ");
    DrawBars(p, kBarContinue, 3);
    WaitKey(p, 0, 0, 1);
    ClearRows(p, 15, 17);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
