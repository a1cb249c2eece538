// The window of ten proof lines, the work line, and every cursor movement.
#pragma once

#include <string>

#include "logic/language/syntax.h"

namespace corvane {

struct Program;

// Key codes of the movement table.
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanCtrlLeft = 115;
inline constexpr int kScanCtrlRight = 116;
inline constexpr int kScanCtrlEnd = 117;
inline constexpr int kScanCtrlPgDn = 118;
inline constexpr int kScanCtrlHome = 119;
inline constexpr int kScanCtrlPgUp = 132;
inline constexpr int kMaxScrollOffset = 196;

// The movement table and the slot template of the decomposition.
void LoadKeyTables(Program& p);

void DrawMainFrame(Program& p);
void RefreshWindow(Program& p);
void DrawWindowLines(Program& p);
// The reference text of a line: ref1, ref2 when there is one, justification.
std::string ReferenceText(const Program& p, int lineNumber);

void MoveCursor(Program& p);
void ApplyMove(Program& p);
void ExtendBlock(Program& p);
// Row 13, the work line: the number of the marked line (rows 13 to 16
// cleared first), and the marked line's formula with the block lit while
// it is selected or still stands in that line. A stale block (the line
// changed in place, the marked line or the text around the block set by
// another command) is refused by the rules and drawn as no block; with no
// line marked the row stays empty.
void ShowWorkLineNumber(Program& p);
void ShowWorkLine(Program& p);
// Both, after a command changed the marked line, the block or the text
// around it.
void RedrawWorkLine(Program& p);
// The number on row 13 alone, after the marked line moved.
void RenumberWorkLine(Program& p);
// Whether the block, with the text before and after it as it was
// selected, still makes up the marked line.
bool BlockStands(const Program& p);

// Sets up the computed move: the next movement step moves the cursor by
// `colDelta` columns within the current line.
void ComputedMove(Program& p, int colDelta);
void BracketLeft(Program& p);
void BracketRight(Program& p);

}  // namespace corvane
