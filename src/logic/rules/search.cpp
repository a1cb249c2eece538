// Search and Jump.
#include "logic/rules/search.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/program.h"
#include "logic/language/atoms.h"
#include "editor/menus.h"
#include "editor/proof_window.h"
#include "ui/screen_procs.h"

namespace corvane {

int SearchModeOf(std::string_view answer) {
    const double value = NumericValue(answer);
    if (value == kSearchLineMatch || value == kSearchWhereUsed || value == kSearchForm) {
        return static_cast<int>(value);
    }
    return 0;
}

std::string FormOf(std::string_view formula, bool capitals) {
    const AtomInventory inventory = CollectAtoms(formula, capitals);
    return SubstituteAtoms(formula, inventory, FormNames(inventory.atomCount()));
}

std::string SearchPattern(std::string_view text, int mode, bool capitals) {
    return mode == kSearchForm ? FormOf(text, capitals) : std::string(text);
}

bool LineMatches(std::string_view formula, std::string_view pattern, int mode, bool capitals) {
    switch (mode) {
        case kSearchLineMatch: return formula == pattern;
        case kSearchWhereUsed: return formula.find(pattern) != std::string_view::npos;
        case kSearchForm: return FormOf(formula, capitals).find(pattern) != std::string::npos;
        default: return false;
    }
}

std::vector<int> FindMatches(const ProofSystem& system, int start, std::string_view pattern, int mode,
                             bool capitals, const SearchStop& stop) {
    std::vector<int> found;
    // A line count beyond the store (a system put together by hand) ends at
    // the store's last slot.
    const int last = std::min(system.lineCount, static_cast<int>(system.lines.size()) - 1);
    for (int i = std::max(start, 1); i <= last; ++i) {
        if (LineMatches(system.line(i).formula, pattern, mode, capitals)) {
            found.push_back(i);
            if (static_cast<int>(found.size()) == kJumpListSize) break;
        }
        if (stop && stop()) break;
    }
    return found;
}

std::string FoundText(const std::vector<int>& found) {
    if (found.empty()) return {};
    std::string text = "Found: ";
    for (int line : found) text += " " + std::to_string(line) + " ";
    return text;
}

int TypedJumpTarget(std::string_view typed) {
    const double value = std::floor(NumericValue(typed));
    if (!(value >= -1)) return -1;
    if (value > maxLines + 1) return maxLines + 1;
    return static_cast<int>(value);
}

int NextJumpEntry(ProofSystem& system) {
    const int count = std::clamp(system.jumpCount, 0, kJumpListSize);
    if (count == 0) return 0;
    system.jumpIndex += 1;
    if (system.jumpIndex > count || system.jumpIndex < 1) system.jumpIndex = 1;
    return system.jumpList[static_cast<std::size_t>(system.jumpIndex)];
}

std::optional<JumpPlace> PlaceJumpTarget(int target, int lineCount) {
    if (target < 1 || target > lineCount) return std::nullopt;
    // Ten lines from the target on, or the whole system in the window: the
    // target on the first window row.
    if (target <= lineCount - 9 || lineCount <= 9) return JumpPlace{target, 2};
    const int top = lineCount - 9;
    return JumpPlace{top, target - top + 2};
}

namespace {

const std::string kSearchPrompt = "Search String: ";
const std::string kModePrompt = "Search for [1]=Line match, [2]=Where used or [3]=Form? ";
const std::string kJumpPrompt = "Jump to line number: ";
constexpr int kSearchTextLength = 65;
constexpr int kFoundRow = 14;

// The substitution editor keeps its work text in editResult; a search run
// from the editor gives it back as it was. (The search reads no other
// work table: it makes its forms by itself.)
class EditorWorkKept {
public:
    explicit EditorWorkKept(Program& p)
        : p_(p), active_(p.menu.keyMode == 1), editResult_(p.input.editResult) {}
    ~EditorWorkKept() {
        if (active_) p_.input.editResult = editResult_;
    }
    EditorWorkKept(const EditorWorkKept&) = delete;
    EditorWorkKept& operator=(const EditorWorkKept&) = delete;

private:
    Program& p_;
    bool active_;
    std::string editResult_;
};

}  // namespace

void SearchCommand(Program& p) {
    EditorWorkKept kept(p);
    Screen& s = p.screen();

    DrawBars(p, kBarSymbols, 0);
    ClearRows(p, 15, 17);
    s.Print(kSearchPrompt);
    std::string offer = p.searchText;
    LineEdit(p, kSearchTextLength, 0, offer);
    p.searchText = p.input.editResult;

    int mode = 0;
    while (mode == 0) {
        ClearRows(p, 15, 17);
        s.Print(kModePrompt);
        std::string one = "1";
        LineEdit(p, 1, 0, one);
        mode = SearchModeOf(p.input.editResult);
    }

    DrawBars(p, kBarContinue, 3);
    ProofSystem& sys = p.system;
    sys.jumpCount = 0;
    sys.jumpIndex = 0;
    PleaseWait(p);

    // Capitals are predicate letters while the substitution editor runs,
    // for the pattern and the lines alike.
    const bool capitals = p.menu.keyMode == 1;
    p.searchText = SearchPattern(p.searchText, mode, capitals);

    // Between lines a waiting key is read: Esc ends the search, any other
    // key is dropped.
    const SearchStop escPressed = [&p] { return p.console.PollKey() == std::string(1, kKeyEsc); };
    const std::vector<int> found = FindMatches(sys, p.view.currentLine, p.searchText, mode, capitals, escPressed);
    for (std::size_t k = 0; k < found.size(); ++k) sys.jumpList[k + 1] = found[k];
    sys.jumpCount = static_cast<int>(found.size());

    ClearRows(p, kFoundRow, 17);
    if (!found.empty()) {
        s.Locate(kFoundRow, 1);
        s.Print(FoundText(found));
    }

    p.input.keyCode = 0;
    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
}

void JumpCommand(Program& p) {
    ClearRows(p, 15, 16);
    p.screen().Print(kJumpPrompt);
    std::string empty;
    LineEdit(p, 3, 1, empty);

    int target = TypedJumpTarget(p.input.editResult);
    if (p.input.editResult.empty() && p.input.keyCode != kKeyEsc) target = NextJumpEntry(p.system);

    if (const std::optional<JumpPlace> place = PlaceJumpTarget(target, p.system.lineCount)) {
        p.view.topLine = place->topLine;
        p.view.cursorRow = place->cursorRow;
    }

    RefreshWindow(p);
    DrawBars(p, p.menu.menuLevel, 0);
    // The movement step that follows moves nothing further.
    ComputedMove(p, 0);
}

}  // namespace corvane
