// The Values command: a dialog on rows 15 to 22 that sets the number of
// truth values and then every entry of the four connective tables and of
// the negation table, one cell at a time.
#include <string>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/semantics/truth_tables.h"
#include "editor/menus.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

// Headings are black on light grey and entries light grey on black,
// whatever colours the window and bars use.
constexpr int kHeadingFg = 0;
constexpr int kHeadingBg = 7;
constexpr int kEntryFg = 7;
constexpr int kEntryBg = 0;

constexpr int kHeadingRow = 15;   // left value i is on row 16 + i
constexpr int kCountEditCol = 29;  // right behind the count prompt
constexpr int kNegationCol = 40;

const char kCountPrompt[] = "How many truth values (1-6) ";

// A blank, the text and a blank: one heading or one entry of a table.
std::string CellText(const std::string& text) { return " " + text + " "; }

void PrintHeading(Screen& s, int row, int col, const std::string& text) {
    s.SetColour(kHeadingFg, kHeadingBg);
    s.Locate(row, col);
    s.Print(text);
}

// An entry whose digit goes at `digitCol`. Each entry is placed at its own
// column, so a stored value wider than one digit does not shift the cells
// to its right; it runs into its trailing blank, and the next entry covers
// whatever goes further.
void PrintEntry(Screen& s, int row, int digitCol, int value) {
    s.SetColour(kEntryFg, kEntryBg);
    s.Locate(row, digitCol - 1);
    s.Print(CellText(TruthValueText(value)));
}

// Reads an entry as the number at its start; 0 when it has none.
int EntryValue(const std::string& entry) { return TruthValueOf(NumericValue(entry)); }

// Edits one cell at (row, col) until an entry within 0..hi is given. A
// refused entry is offered again in the same cell. False after Esc, with
// `value` unchanged.
bool EditCell(Program& p, int row, int col, int hi, int& value) {
    std::string shown = TruthValueText(value);
    for (;;) {
        p.screen().SetColour(kEntryFg, kEntryBg);
        p.screen().Locate(row, col);
        LineEdit(p, 1, 0, shown);
        if (p.input.keyCode == kKeyEsc) return false;
        const int entered = EntryValue(p.input.editResult);
        if (entered >= 0 && entered <= hi) {
            value = entered;
            return true;
        }
        shown = p.input.editResult;
    }
}

// The count prompt. A refused count clears the dialog and asks again with
// the refused entry in the field. False after Esc.
bool AskValueCount(Program& p) {
    std::string shown = TruthValueText(p.tables.valueCount);
    for (;;) {
        ClearRows(p, 15, 22);
        p.screen().Print(kCountPrompt);
        p.screen().Locate(kHeadingRow, kCountEditCol);
        LineEdit(p, 1, 0, shown);
        if (p.input.keyCode == kKeyEsc) return false;
        const int entered = EntryValue(p.input.editResult);
        if (entered >= 1 && entered <= kMaxTruthValues) {
            p.tables.valueCount = entered;
            return true;
        }
        shown = p.input.editResult;
    }
}

// Shows the table of connective `op` on rows 15 to 15 + n and edits it row
// by row, each row from left to right. False after Esc.
bool EditConnectiveTable(Program& p, int op) {
    TruthTables& t = p.tables;
    const int n = t.valueCount;
    Screen& s = p.screen();

    ClearRows(p, 15, 17);
    std::string heading = CellText(p.formula.symbolTable[static_cast<std::size_t>(op)]);
    for (int j = 0; j < n; ++j) heading += CellText(std::to_string(j));
    PrintHeading(s, kHeadingRow, 1, heading);
    for (int i = 0; i < n; ++i) {
        PrintHeading(s, kHeadingRow + 1 + i, 1, CellText(std::to_string(i)));
        for (int j = 0; j < n; ++j) PrintEntry(s, kHeadingRow + 1 + i, 5 + 3 * j, t.connectiveTable[i][j][op]);
    }

    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (!EditCell(p, kHeadingRow + 1 + i, 5 + 3 * j, n - 1, t.connectiveTable[i][j][op])) return false;
    return true;
}

// Shows the negation table at column 40, beside the table of equivalence,
// and edits it from the top. False after Esc.
bool EditNegationTable(Program& p) {
    TruthTables& t = p.tables;
    const int n = t.valueCount;
    Screen& s = p.screen();

    PrintHeading(s, kHeadingRow, kNegationCol, "    ~ ");
    for (int i = 0; i < n; ++i) {
        PrintHeading(s, kHeadingRow + 1 + i, kNegationCol, CellText(std::to_string(i)));
        PrintEntry(s, kHeadingRow + 1 + i, kNegationCol + 4, t.negationTable[i]);
    }

    for (int i = 0; i < n; ++i)
        if (!EditCell(p, kHeadingRow + 1 + i, kNegationCol + 4, n - 1, t.negationTable[i])) return false;
    return true;
}

bool RunDialog(Program& p) {
    if (!AskValueCount(p)) return false;
    for (int op = 0; op < kConnectiveCount; ++op)
        if (!EditConnectiveTable(p, op)) return false;
    return EditNegationTable(p);
}

}  // namespace

void ValuesCommand(Program& p) {
    DrawBars(p, kBarContinue, 3);
    RunDialog(p);
    ClearRows(p, 15, 22);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
