// Truth tables on the screen, on disk and on the printer.
#include "logic/semantics/table_output.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/files/file_error.h"
#include "editor/printer.h"
#include "logic/files/system_file.h"
#include "editor/menus.h"
#include "editor/program_procs.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/file_commands.h"

namespace corvane {

namespace {

constexpr std::size_t kLegendWidth = 68;
constexpr int kDataFg = 7;
constexpr int kDataBg = 0;

const std::string& Entry(const Evaluation& e, int k) { return e.subformulaList[static_cast<std::size_t>(k)]; }

int Value(const Evaluation& e, int k, int r) {
    return e.valueMatrix[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
}

// The entry numbers from the last entry down to 0, 3 columns each.
std::string EntryNumbers(const Evaluation& e) {
    std::string out;
    for (int k = e.lastEntry; k >= 0; --k) out += Padded(k, 3);
    return out;
}

// The values of assignment r in the heading's order, 3 columns each.
std::string RowValues(const Evaluation& e, int r) {
    std::string out;
    for (int k = e.lastEntry; k >= 0; --k) out += Padded(Value(e, k, r), 3);
    return out;
}

std::string Number(int value) { return std::to_string(value); }

}  // namespace

int FirstDataRow(const Evaluation& e) { return e.lastEntry + 4; }

int PageRows(const Evaluation& e) { return kTableLastDataRow - FirstDataRow(e) + 1; }

std::string TableFileName(std::string_view systemName) {
    const std::size_t dot = systemName.find('.');
    if (dot == std::string_view::npos) return std::string(systemName.substr(0, 8)) + ".TBL";
    return std::string(systemName.substr(0, dot + 1)) + "TBL";
}

std::string LegendRow(const Evaluation& e, int k) {
    const std::string& text = Entry(e, k);
    std::string row = Padded(k, 2) + std::string(6, ' ') + text.substr(0, kLegendWidth);
    if (text.size() > kLegendWidth) row += "...";
    return row;
}

std::string ScreenHeading(const Evaluation& e) { return " \xC0\xC4\xC4\xC4>" + EntryNumbers(e); }

std::string ScreenDataRow(const Evaluation& e, int r) { return Padded(r, 4) + ": " + RowValues(e, r); }

std::vector<std::string> TableLines(const Evaluation& e, const TruthTables& tables,
                                    const std::array<std::string, kConnectiveCount>& connectiveSymbols) {
    std::vector<std::string> lines;
    for (int k = 0; k <= e.lastEntry; ++k) lines.push_back(Padded(k, 4) + "    " + Entry(e, k));
    lines.push_back(kTableCrLine);
    lines.push_back("    " + EntryNumbers(e));
    for (int r = 1; r <= e.rowCount; ++r) lines.push_back(Padded(r, 4) + RowValues(e, r));
    const int n = tables.valueCount;
    for (int op = 0; op < kConnectiveCount; ++op) {
        lines.push_back(kTableCrLine);
        std::string heading = " " + connectiveSymbols[static_cast<std::size_t>(op)];
        for (int j = 0; j < n; ++j) heading += " " + Number(j);
        lines.push_back(heading);
        for (int i = 0; i < n; ++i) {
            std::string line = " " + Number(i);
            for (int j = 0; j < n; ++j) line += " " + Number(tables.connectiveTable[i][j][op]);
            lines.push_back(line);
        }
    }
    lines.push_back(kTableCrLine);
    lines.push_back("   ~");
    for (int i = 0; i < n; ++i) lines.push_back(" " + Number(i) + " " + Number(tables.negationTable[i]));
    return lines;
}

namespace {

// The destination, and for the disk the system name to put back when the
// command ends.
struct TableOutput {
    int destination = kTableToScreen;
    std::string keptSystemName;
};

TableOutput ChooseTableOutput(Program& p) {
    TableOutput out;
    for (;;) {
        ClearRows(p, 15, 16);
        p.screen().Print(kTableDestinationQuestion);
        std::string answer = "3";
        LineEdit(p, 1, 0, answer);
        const double chosen = NumericValue(p.input.editResult);
        if (chosen == kTableToDisk || chosen == kTableToPrinter || chosen == kTableToScreen) {
            out.destination = static_cast<int>(chosen);
            break;
        }
    }
    out.keptSystemName = p.settings.systemName;
    if (out.destination == kTableToDisk) {
        // The name typed is a file name, joined to the path; it is never
        // handed to a shell.
        p.settings.systemName = TableFileName(p.settings.systemName);
        const std::string typed = AskFileName(p, "print to disk: ");
        if (!typed.empty()) p.settings.systemName = typed;
    }
    return out;
}

void PauseForKey(Program& p, int labelRow) {
    DrawBars(p, kBarContinue, labelRow);
    p.screen().HideCursor();
    WaitKey(p, 0, 0, 0);
}

void ShowTruthTable(Program& p) {
    const Evaluation& e = p.evaluation;
    Screen& s = p.screen();
    ClearRows(p, 1, 22);
    for (int k = 0; k <= e.lastEntry; ++k) {
        s.Locate(k + 1, 1);
        s.PrintGlyphs(LegendRow(e, k));
    }
    s.Locate(e.lastEntry + 2, 1);
    s.Print(ScreenHeading(e));

    const int first = FirstDataRow(e);
    int row = first;
    int lastWritten = first - 1;
    for (int r = 1; r <= e.rowCount; ++r) {
        s.SetColour(kDataFg, kDataBg);
        s.Locate(row, 1);
        s.Print(ScreenDataRow(e, r));
        lastWritten = row;
        ++row;
        if (row > kTableLastDataRow && r != e.rowCount) {
            PauseForKey(p, 3);
            if (p.input.keyCode == kKeyEsc) {
                lastWritten = first - 1;
                break;
            }
            row = first;
        }
    }
    if (lastWritten < kTableLastDataRow) ClearRows(p, lastWritten + 1, kTableLastDataRow);

    PauseForKey(p, 1);
    DrawMainFrame(p);
    ClearRows(p, 15, 17);
    RefreshWindow(p);
}

// Puts the system name back when the table output ends, however it ends.
struct KeptName {
    Program& p;
    const TableOutput& out;
    ~KeptName() { p.settings.systemName = out.keptSystemName; }
};

// Clears the output pointers when the table output ends.
struct OutputStreams {
    Program& p;
    ~OutputStreams() {
        p.outputFile1 = nullptr;
        p.outputFile2 = nullptr;
    }
};

// Writes the table and the truth-value tables; false after a failure,
// which has been shown.
bool WriteTruthTable(Program& p, const TableOutput& out) {
    KeptName keep{p, out};
    const Evaluation& e = p.evaluation;
    ClearRows(p, 15, 16);
    p.screen().Print("Press [ENTER] to " + (out.destination == kTableToDisk ? p.saveAction : p.printAction) +
                     " truth table, or [ESC] to abort.");
    DrawBars(p, kBarContinue, 3);
    WaitKey(p, 0, 0, 1);
    if (p.input.keyCode == kKeyEsc) return true;

    std::array<std::string, kConnectiveCount> symbols;
    for (int op = 0; op < kConnectiveCount; ++op)
        symbols[static_cast<std::size_t>(op)] = p.formula.symbolTable[static_cast<std::size_t>(op)];
    std::vector<std::string> lines = TableLines(e, p.tables, symbols);

    try {
        OutputStreams streams{p};
        if (out.destination == kTableToDisk) {
            // The file is written whole or not at all: a failure leaves an
            // earlier table of the same name as it was.
            const std::string path = JoinPath(p.currentPath, p.settings.systemName);
            ClearRows(p, 15, 17);
            p.screen().PrintGlyphs("Sending " + p.settings.systemName);
            std::ostringstream bytes;
            p.outputFile1 = &bytes;
            for (std::string& line : lines) WriteOutputLine(p, line, kTableToDisk);
            WriteWholeFile(path, bytes.str());
        } else {
            std::unique_ptr<Printer> printer = Printer::Open(p.console);
            // The control bytes go out as they are, before the first line.
            printer->Write(p.settings.printerControl + "\r\n");
            ClearRows(p, 15, 17);
            p.screen().PrintGlyphs("Sending " + p.settings.systemName);
            p.outputFile2 = &printer->stream();
            for (std::string& line : lines) WriteOutputLine(p, line, kTableToPrinter);
            printer->Close();
        }
    } catch (const FileError&) {
        p.settings.systemName = out.keptSystemName;
        ClearRows(p, 15, 17);
        p.screen().Print(kTableDeviceError);
        DrawBars(p, kBarContinue, 3);
        WaitKey(p, 0, 0, 1);
        DrawMainFrame(p);
        RefreshWindow(p);
        return false;
    }
    return true;
}

}  // namespace

void TruthTableCommand(Program& p) {
    const int current = p.view.currentLine;
    const std::string formula =
        current >= 1 && current <= p.system.lineCount ? p.system.line(current).formula : std::string();
    const TableOutput out = ChooseTableOutput(p);
    PleaseWait(p);
    Evaluation& e = p.evaluation;
    e.tooComplex = 0;
    BuildSubformulaList(e, formula, p.formula.slotTemplate);
    EvaluateFormula(e, p.tables, p.formula.slotTemplate);

    if (e.tooComplex != 0) {
        // Nothing is shown or written; the user learns why.
        p.settings.systemName = out.keptSystemName;
        ShowMessage(p, kTableTooComplex);
    } else if (out.destination == kTableToScreen) {
        ShowTruthTable(p);
    } else {
        if (!WriteTruthTable(p, out)) return;
        ClearRows(p, 15, 17);
        RefreshWindow(p);
    }
    ClearRows(p, 15, 17);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, p.menu.menuLevel, 0);
}

}  // namespace corvane
