#include "logic/rules/substitution.h"

#include <algorithm>
#include <string>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/language/syntax.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"
#include "editor/system_edit.h"
#include "editor/rule_commands.h"
#include "editor/formula_entry.h"

namespace corvane {

namespace {

constexpr int kPromptFg = 15;  // the prompt and the entry: white on black
constexpr int kPromptBg = 0;
constexpr char kBar = '\xB3';         // │
constexpr char kCorner = '\xC0';      // └
constexpr int kSourceRow = 17;
constexpr int kBarRow = 18;
constexpr int kEntryRow = 19;

inline const std::string kCannotPerform = "Cannot perform Rule 2.";

bool EndsInNegation(const std::string& text) { return !text.empty() && text.back() == '~'; }

// The replacement of inventory entry k (0-based); empty past the list or
// past the slots.
const std::string& ReplacementOf(const ReplacementList& replacements, std::size_t k) {
    static const std::string none;
    if (k >= replacements.size() || k >= static_cast<std::size_t>(kReplacementSlots)) return none;
    return replacements[k];
}

// The source line's formula while the editor runs; nullptr when the line
// is gone (a command run from the editor emptied the system).
const std::string* SourceFormula(const Program& p) {
    const int line = p.substitution.sourceLine;
    if (line < 1 || line > p.system.lineCount) return nullptr;
    const std::string& formula = p.system.line(line).formula;
    return formula == p.substitution.sourceFormula ? &formula : nullptr;
}

// The variables the editor asks for: the inventory with the capital
// predicate letters, as while keyMode is 1.
AtomInventory EditorInventory(const std::string& formula) { return CollectAtoms(formula, true); }

int AskedCount(const AtomInventory& inventory) { return std::min(inventory.atomCount(), kReplacementSlots); }

// " ### ": the line number in three places between blanks.
std::string SourceHeader(int line) {
    std::string header(1, ' ');
    header += Padded(line, 3);
    header += ' ';
    return header;
}

// Row 17: the source line's number and the start of its formula, in the
// message colours; the rest of the row is cut.
void ShowSourceLine(Program& p, const std::string& formula) {
    Screen& s = p.screen();
    const std::string header = SourceHeader(p.substitution.sourceLine);
    const std::size_t room = static_cast<std::size_t>(Screen::kCols) - header.size();
    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(kSourceRow, 1);
    s.Print(header);
    if (!formula.empty()) s.PrintGlyphs(formula.substr(0, room));
    s.SetColour(p.settings.colour1, p.settings.colour2);
}

// Whether the key just read opens the line editor at the prompt. Besides
// the keys the behaviour names, the codes by which the terminal reports a
// typed or pasted "→" and the Greek letters of the symbol bar (128, 133 to
// 137) open it too, as their function keys do.
bool OpensEditor(const InputState& in) {
    const int c = in.keyCode;
    if (in.keyKind == 2) return c >= 58 && c <= 68;
    if (in.keyKind != 1) return false;
    return (c >= 65 && c <= 125) || (c >= 224 && c <= 237) || c == '(' || c == ')' || c == '~' ||
           c == kKeyBackspace || c == 128 || (c >= 133 && c <= 137);
}

// Leaves the editor when what it works on is gone; true when it went on.
bool EditorStillValid(Program& p, const std::string*& source, AtomInventory& inventory) {
    source = SourceFormula(p);
    if (source != nullptr) {
        inventory = EditorInventory(*source);
        const int k = p.substitution.variable;
        if (k >= 1 && k <= AskedCount(inventory)) return true;
    }
    EndSubstitution(p);
    RefreshWindow(p);
    return false;
}

}  // namespace

SubstitutionOutcome SubstituteVariables(std::string_view formula, const AtomInventory& inventory,
                                        const ReplacementList& replacements) {
    SubstitutionOutcome out;
    const std::size_t n = std::min(inventory.entries.size(), static_cast<std::size_t>(kReplacementSlots));
    ReplacementList used(n);
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& r = ReplacementOf(replacements, k);
        if (EndsInNegation(r)) {
            out.kind = SubstitutionOutcome::Kind::kCancelled;
            return out;
        }
        used[k] = r;
        any = any || !r.empty();
    }
    if (!any) return out;

    out.kind = SubstitutionOutcome::Kind::kMade;
    out.formula = SubstituteAtoms(formula, inventory, used);
    std::string list;
    for (std::size_t k = 0; k < n; ++k) {
        if (used[k].empty()) continue;
        if (!list.empty()) list += "; ";
        list += inventory.entries[k].text + "/" + used[k];
    }
    // Load takes a line whose justification begins with " A" for an axiom:
    // a list that starts with the predicate letter A gets a second blank.
    out.justification = (list.front() == 'A' ? "  " : " ") + list;
    return out;
}

bool RefusesReplacement(std::string_view variable, std::string_view replacement) {
    if (variable.empty() || replacement.empty()) return false;
    const auto first = static_cast<unsigned char>(variable[0]);
    const auto start = static_cast<unsigned char>(replacement[0]);
    return first > 223 && start >= 91 && start <= 118;
}

namespace {

bool IsSentenceAtom(const AtomEntry& entry) {
    return entry.text.size() == 1 && IsSentenceLetter(static_cast<unsigned char>(entry.text[0]));
}

// The argument letters of an atom: what follows its letter.
std::string_view Arguments(const AtomEntry& entry) { return std::string_view(entry.text).substr(1); }

// `text` with every free occurrence of from[i] written to[i], all at once.
std::string RenameFree(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsArgumentLetter(static_cast<unsigned char>(c))) continue;
        const std::size_t k = from.find(c);
        if (k == std::string_view::npos) continue;
        if (IsQuantifierVariable(text, i)) continue;
        if (VariablesBoundAt(text, i).find(c) != std::string::npos) continue;
        out[i] = to[k];
    }
    return out;
}

// The variables a text quantifies over.
std::string QuantifiedVariables(std::string_view text) {
    std::string vars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = QuantifierLength(text, i);
        if (length > 0 && vars.find(text[i + length - 2]) == std::string::npos) vars += text[i + length - 2];
    }
    return vars;
}

bool Distinct(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters.find(letters[i], i + 1) != std::string_view::npos) return false;
    }
    return true;
}

// The positions (0-based) at which an atom stands in a formula, as
// SubstituteAtoms finds them.
std::vector<std::size_t> Occurrences(std::string_view formula, const AtomEntry& entry) {
    std::vector<std::size_t> at;
    const std::size_t n = entry.text.size();
    for (std::size_t i = 0; i + n <= formula.size(); ++i) {
        if (formula.substr(i, n) != entry.text) continue;
        if (!IsSentenceAtom(entry) && i + n < formula.size() &&
            IsArgumentLetter(static_cast<unsigned char>(formula[i + n]))) {
            continue;
        }
        at.push_back(i);
    }
    return at;
}

}  // namespace

std::string SubstitutionUnsound(std::string_view formula, const AtomInventory& inventory,
                                const ReplacementList& replacements) {
    const std::size_t n = inventory.entries.size();
    auto replacement = [&](std::size_t k) -> const std::string& { return ReplacementOf(replacements, k); };
    // (1) The atoms of one predicate letter, alike.
    for (std::size_t k = 0; k < n; ++k) {
        const AtomEntry& first = inventory.entries[k];
        if (IsSentenceAtom(first)) continue;
        for (std::size_t j = k + 1; j < n; ++j) {
            const AtomEntry& other = inventory.entries[j];
            if (IsSentenceAtom(other) || other.text[0] != first.text[0] || other.text.size() != first.text.size()) {
                continue;
            }
            const std::string& r1 = replacement(k);
            const std::string& r2 = replacement(j);
            if (r1.empty() && r2.empty()) continue;
            if (r1.empty() || r2.empty()) {
                const AtomEntry& left = r1.empty() ? first : other;
                const AtomEntry& given = r1.empty() ? other : first;
                return given.text + " and " + left.text + " are atoms of one predicate: " + left.text +
                       " must be replaced too.";
            }
            const std::string_view a = Arguments(first);
            const std::string_view b = Arguments(other);
            const std::string q1 = QuantifiedVariables(r1);
            const bool clashes = q1.find_first_of(b) != std::string::npos ||
                                 QuantifiedVariables(r2).find_first_of(a) != std::string::npos;
            const std::string wanted = RenameFree(r1, a, b);
            if (!Distinct(a) || !Distinct(b) || clashes || wanted != r2 || RenameFree(r2, b, a) != r1) {
                return other.text + " must be replaced as " + first.text + " is: by " +
                       (Distinct(a) && Distinct(b) && !clashes ? wanted : std::string("the same formula of its arguments")) +
                       ".";
            }
        }
    }
    // (2) No variable of a replacement bound by the line.
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& r = replacement(k);
        if (r.empty()) continue;
        const AtomEntry& entry = inventory.entries[k];
        std::string own;
        for (const char v : FreeVariables(r)) {
            if (Arguments(entry).find(v) == std::string_view::npos || IsSentenceAtom(entry)) own += v;
        }
        if (own.empty()) continue;
        for (const std::size_t at : Occurrences(formula, entry)) {
            const std::string bound = VariablesBoundAt(formula, at);
            const std::size_t clash = bound.find_first_of(own);
            if (clash == std::string::npos) continue;
            return "The replacement " + r + " for " + entry.text + " would have its " + std::string(1, bound[clash]) +
                   " bound by a quantifier of the line.";
        }
    }
    return {};
}

std::string SubstitutionBarred(const ProofSystem& system, int source) {
    if (source < 1 || source > system.lineCount || source > maxLines) return {};
    if (system.line(source).scope <= 0) return {};
    const int hypothesis = HypothesisUnder(system, source);
    const std::string line = "Line " + std::to_string(source);
    if (hypothesis == source) return line + " is a hypothesis.";
    if (hypothesis == 0) return line + " lies inside a conditional proof.";
    return line + " rests on the hypothesis in line " + std::to_string(hypothesis) + ".";
}

int PromptColumn(int position, int formulaCol) { return std::min(position + formulaCol - 1, kMaxPromptCol); }

void PerformSubstitution(Program& p, int sourceLine) {
    const SubstitutionOutcome outcome =
        SubstituteVariables(p.input.editResult, p.formula.atomInventory, p.formula.replacementList);
    try {
        if (outcome.kind == SubstitutionOutcome::Kind::kMade) {
            CreateLine(p, outcome.formula, outcome.justification, sourceLine, 0, p.system.pendingLine);
        }
    } catch (...) {
        // A command that CreateLine ended still leaves the editor closed.
        EndSubstitution(p);
        throw;
    }
    EndSubstitution(p);
    RefreshWindow(p);
    p.menu.keyMode = 0;
}

void PromptSubstitute(Program& p) {
    const std::string* source = SourceFormula(p);
    if (source == nullptr) return;
    const AtomInventory inventory = EditorInventory(*source);
    const int k = p.substitution.variable;
    if (k < 1 || k > AskedCount(inventory)) return;
    const AtomEntry& variable = inventory.entries[static_cast<std::size_t>(k - 1)];

    // Row 17 again, in case a command run from the editor cleared it.
    ShowSourceLine(p, *source);
    const int formulaCol = static_cast<int>(SourceHeader(p.substitution.sourceLine).size()) + 1;
    const int natural = variable.position + formulaCol - 1;
    const int c = PromptColumn(variable.position, formulaCol);
    p.substitution.promptCol = c;
    const int field = 79 - c;

    Screen& s = p.screen();
    s.SetColour(kPromptFg, kPromptBg);
    s.Locate(kBarRow, c);
    s.PrintChar(static_cast<std::uint8_t>(kBar));
    if (natural != c) {
        // The variable does not stand above the bar: the bar names it.
        s.PrintChar(' ');
        s.PrintGlyphs(variable.text + "/");
    }
    s.Locate(kEntryRow, c);
    s.PrintChar(static_cast<std::uint8_t>(kCorner));
    s.PrintChar('>');
    std::string entry = p.view.blockText;
    if (static_cast<int>(entry.size()) > field) entry.resize(static_cast<std::size_t>(field));
    s.PrintGlyphs(entry);
    const int marks = field - static_cast<int>(entry.size());
    if (marks > 0) {
        s.Print(std::string(static_cast<std::size_t>(marks), static_cast<char>(kFillMark)));
        for (int i = 0; i < marks; ++i) s.PrintChar(Screen::kCursorLeft);
    } else {
        s.Locate(kEntryRow, Screen::kCols);
    }
    s.SetColour(p.settings.colour1, p.settings.colour2);
}

void EditSubstitute(Program& p) {
    const int c = std::clamp(p.substitution.promptCol, 1, kMaxPromptCol);
    Screen& s = p.screen();
    s.SetColour(kPromptFg, kPromptBg);
    s.Locate(kEntryRow, c + 2);
    std::string entry = p.view.blockText;
    LineEdit(p, 79 - c, 2, entry);
    p.view.blockText = p.input.editResult;
    s.SetColour(p.settings.colour1, p.settings.colour2);
}

void RuleTwoCommand(Program& p) {
    const int line = p.view.currentLine;
    if (p.view.displayMode == 2 || IsOutOfScope(p, line) == 1) return;
    if (const std::string barred = SubstitutionBarred(p.system, line); !barred.empty()) {
        ShowMessageLines(p, kCannotPerform, barred);
        return;
    }
    // The entry text lives in blockText: a selection in progress ends here,
    // so that the cursor keys do not grow a block into the entry.
    p.view.blockMode = 0;

    ClearRows(p, 17, 22);
    p.menu.menuLevel = kBarSymbols;
    DrawBars(p, kBarSymbols, 0);
    p.input.waitMode = 3;

    p.formula.replacementList.assign(static_cast<std::size_t>(kReplacementSlots), std::string());
    p.formula.atomInventory = AtomInventory{};
    p.view.blockText.clear();
    const std::string formula =
        line >= 1 && line <= p.system.lineCount ? p.system.line(line).formula : std::string();
    p.substitution = SubstitutionState{line, 1, 0, formula};
    ClearRows(p, 17, 18);
    ShowSourceLine(p, formula);

    p.input.editResult = formula;
    p.menu.keyMode = 1;
    p.keyMoves[0] = KeyMove{};
    p.input.keyCode = 0;
    CollectAtoms(p);
    if (p.formula.atomInventory.atomCount() == 0) {
        ShowMessage(p, kCannotPerform);
        EndSubstitution(p);
    } else {
        PromptSubstitute(p);
    }
}

void SubstitutionKey(Program& p) {
    const std::string* source = nullptr;
    AtomInventory inventory;
    if (!EditorStillValid(p, source, inventory)) return;

    if (OpensEditor(p.input)) EditSubstitute(p);
    if (p.input.keyCode != kKeyEnter) {
        PromptSubstitute(p);
        return;
    }

    std::string& entry = p.view.blockText;
    if (!entry.empty()) {
        std::string checked = entry;
        CheckFormula(p, checked);
        if (p.formula.formulaError == 0) CheckWholeFormula(p, entry, true);
        if (p.formula.formulaError != 0) {
            PromptSubstitute(p);
            return;
        }
    }
    ClearRows(p, kBarRow, kEntryRow);
    SubstitutionState& st = p.substitution;
    const AtomEntry& variable = inventory.entries[static_cast<std::size_t>(st.variable - 1)];
    if (RefusesReplacement(variable.text, entry)) {
        PromptSubstitute(p);
        return;
    }

    ReplacementList& list = p.formula.replacementList;
    if (list.size() < static_cast<std::size_t>(kReplacementSlots)) list.resize(kReplacementSlots);
    list[static_cast<std::size_t>(st.variable - 1)] = entry;
    entry.clear();
    ++st.variable;
    if (st.variable > AskedCount(inventory)) {
        p.input.editResult = *source;
        CollectAtoms(p);
        const std::string unsound = SubstitutionUnsound(*source, p.formula.atomInventory, list);
        if (!unsound.empty()) {
            EndSubstitution(p);
            ShowMessageLines(p, kCannotPerform, unsound);
            RefreshWindow(p);
            return;
        }
        PerformSubstitution(p, st.sourceLine);
    } else {
        PromptSubstitute(p);
    }
}

void EndSubstitution(Program& p) {
    if (p.menu.keyMode == 1) {
        // The editor leaves its entry text, which is blockText, empty.
        p.view.blockText.clear();
        p.substitution = SubstitutionState{};
    }
    p.menu.keyMode = 0;
    p.input.waitMode = 1;
    p.menu.menuLevel = kMenuMain;
    ClearRows(p, 17, 22);
    HelpPanel(p, p.menu.menuLevel);
    DrawBars(p, kMenuMain, 0);
}

}  // namespace corvane
