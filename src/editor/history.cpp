// The history of undo and redo, and the two commands. A state of the
// system is an image of its lines whose texts stand in a pool shared by
// every image, each text once with the number of lines that use it; the
// image itself holds a pointer and the three numbers of each line.
#include "editor/history.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/commands.h"
#include "editor/program.h"
#include "editor/proof_window.h"
#include "logic/store/proof_system.h"
#include "ui/screen_procs.h"

namespace corvane {

namespace {

// What the allocator takes for a request of n bytes: n and its size word,
// rounded up to 16, and never less than 32.
std::size_t HeapBytes(std::size_t n) {
    if (n == 0) return 0;
    return std::max<std::size_t>(32, (n + 8 + 15) & ~std::size_t{15});
}

// The heap a string holds beyond its own object (none while it is short
// enough to stand inside it).
std::size_t StringHeap(const std::string& s) {
    return s.capacity() > std::string().capacity() ? HeapBytes(s.capacity() + 1) : 0;
}

// A line's two texts in one string, the justification after the formula.
struct LineText {
    std::string bytes;
    std::size_t split = 0;  // where the justification starts
    std::size_t hash = 0;
    long uses = 0;

    std::string_view formula() const { return std::string_view(bytes).substr(0, split); }
    std::string_view justification() const { return std::string_view(bytes).substr(split); }
};

std::size_t TextHash(std::string_view formula, std::string_view justification) {
    const std::hash<std::string_view> hash;
    const std::size_t f = hash(formula);
    return f ^ (hash(justification) + 0x9e3779b97f4a7c15 + (f << 6) + (f >> 2));
}

// The texts of the images, each once, in an open table (linear probing, at
// most half full) that holds the texts themselves: a search touches the
// table and, only where the hashes agree, the text. A text goes when the
// last line that uses it goes.
class TextPool {
public:
    const LineText* Acquire(const std::string& formula, const std::string& justification) {
        const std::size_t h = TextHash(formula, justification);
        if ((count_ + 1) * 2 > slots_.size()) Resize(std::max<std::size_t>(kFewestSlots, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.text) {
                std::string bytes;
                bytes.reserve(formula.size() + justification.size());
                bytes.append(formula).append(justification);
                slot.text = std::make_unique<LineText>(LineText{std::move(bytes), formula.size(), h, 1});
                slot.hash = h;
                ++count_;
                textBytes_ += TextBytes(*slot.text);
                return slot.text.get();
            }
            if (slot.hash == h && slot.text->formula() == formula && slot.text->justification() == justification) {
                ++slot.text->uses;
                return slot.text.get();
            }
        }
    }
    const LineText* Share(const LineText* text) {
        ++const_cast<LineText*>(text)->uses;
        return text;
    }
    void Release(const LineText* text) {
        if (--const_cast<LineText*>(text)->uses > 0) return;
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = text->hash & mask;
        while (slots_[hole].text.get() != text) hole = (hole + 1) & mask;
        textBytes_ -= TextBytes(*text);
        slots_[hole].text.reset();
        --count_;
        // The texts after the hole that may stand in it move back, so that
        // no search stops short of them.
        for (std::size_t j = (hole + 1) & mask; slots_[j].text; j = (j + 1) & mask) {
            const std::size_t home = slots_[j].hash & mask;
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                slots_[hole] = std::move(slots_[j]);
                hole = j;
            }
        }
        if (slots_.size() > kFewestSlots && count_ * 8 < slots_.size()) Resize(slots_.size() / 2);
    }
    std::size_t Bytes() const { return HeapBytes(slots_.size() * sizeof(Slot)) + textBytes_; }

private:
    struct Slot {
        std::size_t hash = 0;
        std::unique_ptr<LineText> text;
    };
    static constexpr std::size_t kFewestSlots = 64;

    static std::size_t TextBytes(const LineText& text) {
        return HeapBytes(sizeof(LineText)) + StringHeap(text.bytes);
    }

    void Resize(std::size_t size) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        const std::size_t mask = size - 1;
        for (Slot& slot : old) {
            if (!slot.text) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].text) i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::size_t textBytes_ = 0;
};

struct LineRecord {
    const LineText* text = nullptr;
    int ref1 = 0;
    int ref2 = 0;
    int scope = 0;
};

// Everything the system holds: slots 0 .. lineCount and the rest of it.
// The text store's capacity is the program's and stays as it is.
struct SystemImage {
    std::vector<LineRecord> lines;
    int axiomCount = 0;
    int hypothesisDepth = 0;
    std::array<int, kHypothesisStackSize + 1> hypothesisStack{};
    int currentScope = 0;
    int pendingLine = 0;
    std::array<int, 3> templateLine{};
    std::array<std::string, 3> templateText{};
    std::array<int, kJumpListSize + 1> jumpList{};
    int jumpCount = 0;
    int jumpIndex = 0;

    int lineCount() const { return static_cast<int>(lines.size()) - 1; }
};

// An image that leaves out a field of the system would give back a system
// that is not the one it was taken from: a new field is taken into the
// image, then added here. The fields as the image knows them, in order, so
// that the figure holds on every platform.
struct KnownFields {
    std::vector<ProofLine> lines;
    int lineCount, axiomCount, hypothesisDepth;
    std::array<int, kHypothesisStackSize + 1> hypothesisStack;
    int currentScope, pendingLine;
    std::array<int, 3> templateLine;
    std::array<std::string, 3> templateText;
    std::array<int, kJumpListSize + 1> jumpList;
    int jumpCount, jumpIndex;
    std::size_t textCapacity, lineTextBytes;
};
static_assert(sizeof(ProofSystem) == sizeof(KnownFields), "a field of ProofSystem that the history does not keep");

std::size_t ImageBytes(const SystemImage& image) {
    std::size_t bytes = sizeof(SystemImage) + HeapBytes(image.lines.capacity() * sizeof(LineRecord));
    for (const std::string& text : image.templateText) bytes += StringHeap(text);
    return bytes;
}

bool SameText(const LineText* text, const ProofLine& line) {
    return text->formula() == line.formula && text->justification() == line.justification;
}

// The image of the system; a line whose text stands at the same place in
// `near`, or as far from it as the systems differ in length, shares it
// without a search of the pool.
SystemImage TakeImage(TextPool& pool, const ProofSystem& sys, const SystemImage* near) {
    SystemImage image;
    const int count = std::clamp(sys.lineCount, 0, maxLines);
    image.lines.reserve(static_cast<std::size_t>(count) + 1);
    const int nearCount = near != nullptr ? near->lineCount() : -1;
    const int shift = nearCount - count;
    for (int i = 0; i <= count; ++i) {
        const ProofLine& line = sys.line(i);
        const LineText* text = nullptr;
        for (const int j : {i, i + shift}) {
            if (j >= 0 && j <= nearCount && SameText(near->lines[static_cast<std::size_t>(j)].text, line)) {
                text = pool.Share(near->lines[static_cast<std::size_t>(j)].text);
                break;
            }
        }
        if (text == nullptr) text = pool.Acquire(line.formula, line.justification);
        image.lines.push_back(LineRecord{text, line.ref1, line.ref2, line.scope});
    }
    image.axiomCount = sys.axiomCount;
    image.hypothesisDepth = sys.hypothesisDepth;
    image.hypothesisStack = sys.hypothesisStack;
    image.currentScope = sys.currentScope;
    image.pendingLine = sys.pendingLine;
    image.templateLine = sys.templateLine;
    image.templateText = sys.templateText;
    image.jumpList = sys.jumpList;
    image.jumpCount = sys.jumpCount;
    image.jumpIndex = sys.jumpIndex;
    return image;
}

void ReleaseImage(TextPool& pool, const SystemImage& image) {
    for (const LineRecord& record : image.lines) pool.Release(record.text);
}

// Whether the system is the one of the image as a proof: its lines, its
// open proofs, the scope of the next line and the axiom count. The scratch
// slot, the template lines found, the jump list and a wanted position are
// the work of commands and no change of the system.
bool SameSystem(const SystemImage& image, const ProofSystem& sys) {
    if (sys.lineCount != image.lineCount() || sys.axiomCount != image.axiomCount ||
        sys.hypothesisDepth != image.hypothesisDepth || sys.currentScope != image.currentScope ||
        sys.hypothesisStack != image.hypothesisStack) {
        return false;
    }
    for (int i = 1; i <= image.lineCount(); ++i) {
        const LineRecord& record = image.lines[static_cast<std::size_t>(i)];
        const ProofLine& line = sys.line(i);
        if (record.ref1 != line.ref1 || record.ref2 != line.ref2 || record.scope != line.scope ||
            !SameText(record.text, line)) {
            return false;
        }
    }
    return true;
}

// Puts the image back through the system's writers, which keep the figure
// of the text store; a slot that holds its line already is left alone.
void RestoreImage(const SystemImage& image, ProofSystem& sys) {
    const int count = image.lineCount();
    for (int i = 0; i <= count; ++i) {
        const LineRecord& record = image.lines[static_cast<std::size_t>(i)];
        ProofLine& slot = sys.line(i);
        if (SameText(record.text, slot)) {
            slot.ref1 = record.ref1;
            slot.ref2 = record.ref2;
            slot.scope = record.scope;
        } else {
            sys.SetLine(i, ProofLine{std::string(record.text->formula()), std::string(record.text->justification()),
                                     record.ref1, record.ref2, record.scope});
        }
    }
    for (int i = count + 1; i <= maxLines; ++i) {
        if (sys.line(i) != ProofLine{}) sys.ClearLine(i);
    }
    sys.lineCount = count;
    sys.axiomCount = image.axiomCount;
    sys.hypothesisDepth = image.hypothesisDepth;
    sys.hypothesisStack = image.hypothesisStack;
    sys.currentScope = image.currentScope;
    sys.pendingLine = image.pendingLine;
    sys.templateLine = image.templateLine;
    sys.templateText = image.templateText;
    sys.jumpList = image.jumpList;
    sys.jumpCount = image.jumpCount;
    sys.jumpIndex = image.jumpIndex;
}

// Where the user was: the window, the cursor and the marked block, with
// the texts before and after the block that the rules read.
struct Place {
    ViewState view;
    std::string textBeforeBlock;
    std::string textAfterBlock;
};

Place TakePlace(const Program& p) {
    return Place{p.view, p.formula.formulaSlots[0], p.formula.formulaSlots[kSlotCount - 1]};
}

// The place back, in the display mode of now; a selection in progress is
// not resumed, its block stays marked as Enter leaves it.
void RestorePlace(const Place& place, Program& p) {
    ViewState v = place.view;
    v.displayMode = p.view.displayMode;
    v.rightEdge = p.view.rightEdge;
    v.blockMode = 0;
    v.colDelta = 0;
    v.lineDelta = 0;
    v.cursorRow = std::clamp(v.cursorRow, 2, 11);
    v.cursorCol = std::clamp(v.cursorCol, 6, v.rightEdge);
    v.newRow = v.cursorRow;
    v.newCol = v.cursorCol;
    v.currentLine = v.topLine + v.cursorRow - 2;
    v.currentPos = v.scrollOffset + v.cursorCol - 6;
    p.view = std::move(v);
    p.formula.formulaSlots[0] = place.textBeforeBlock;
    p.formula.formulaSlots[kSlotCount - 1] = place.textAfterBlock;
}

std::size_t PlaceBytes(const Place& place) {
    return StringHeap(place.view.blockText) + StringHeap(place.textBeforeBlock) + StringHeap(place.textAfterBlock);
}

// One command's change: from the state before it to the state after it.
struct Step {
    std::string label;
    Place before;
    Place after;
    bool renames = false;  // a Load: the system's name goes with it
    std::string nameBefore;
    std::string nameAfter;
};

std::size_t StepBytes(const Step& step) {
    return sizeof(Step) + StringHeap(step.label) + PlaceBytes(step.before) + PlaceBytes(step.after) +
           StringHeap(step.nameBefore) + StringHeap(step.nameAfter);
}

// "new line 12", "new lines 12 to 14", "new lines 4 and 9", "5 new lines".
std::string NewLinesText(std::vector<int> lines) {
    std::sort(lines.begin(), lines.end());
    const std::size_t n = lines.size();
    if (n == 1) return "new line " + std::to_string(lines[0]);
    if (lines.back() - lines.front() + 1 == static_cast<int>(n)) {
        return "new lines " + std::to_string(lines.front()) + (n == 2 ? " and " : " to ") +
               std::to_string(lines.back());
    }
    if (n == 2) return "new lines " + std::to_string(lines[0]) + " and " + std::to_string(lines[1]);
    return std::to_string(n) + " new lines";
}

constexpr std::string_view kUnnamedChange = "the last change of the system";

}  // namespace

struct History::Impl {
    TextPool pool;
    // states[at] is the system as it stands; steps[i] leads from states[i]
    // to states[i + 1].
    std::deque<SystemImage> states;
    std::deque<Step> steps;
    std::size_t at = 0;
    std::size_t stateBytes = 0;
    std::size_t stepBytes = 0;

    // The key in progress.
    bool begun = false;
    Place before;  // also while the substitution editor takes its keys
    std::string name;
    bool creation = false;
    std::vector<int> newLines;
    bool loads = false;
    std::string nameBeforeLoad;

    ~Impl() { Clear(); }

    void Clear() {
        for (const SystemImage& image : states) ReleaseImage(pool, image);
        states.clear();
        steps.clear();
        at = 0;
        stateBytes = 0;
        stepBytes = 0;
    }

    void Start(const ProofSystem& sys) {
        Clear();
        states.push_back(TakeImage(pool, sys, nullptr));
        stateBytes += ImageBytes(states.back());
    }

    void ClearKey() {
        begun = false;
        name.clear();
        creation = false;
        newLines.clear();
        loads = false;
        nameBeforeLoad.clear();
    }

    std::size_t Bytes() const { return pool.Bytes() + stateBytes + stepBytes; }

    void DropNewest() {
        ReleaseImage(pool, states.back());
        stateBytes -= ImageBytes(states.back());
        states.pop_back();
        stepBytes -= StepBytes(steps.back());
        steps.pop_back();
    }

    void DropOldest() {
        ReleaseImage(pool, states.front());
        stateBytes -= ImageBytes(states.front());
        states.pop_front();
        stepBytes -= StepBytes(steps.front());
        steps.pop_front();
        --at;
    }

    std::string Label() const {
        std::string label = name.empty() ? std::string(kUnnamedChange) : name;
        if (creation && !newLines.empty()) label += ", " + NewLinesText(newLines);
        return label;
    }

    void Record(const Program& p) {
        while (states.size() > at + 1) DropNewest();
        states.push_back(TakeImage(pool, p.system, &states[at]));
        stateBytes += ImageBytes(states.back());
        Step step{Label(), before, TakePlace(p), false, {}, {}};
        if (loads && nameBeforeLoad != p.settings.systemName) {
            step.renames = true;
            step.nameBefore = nameBeforeLoad;
            step.nameAfter = p.settings.systemName;
        }
        // A further change while the substitution editor goes on starts
        // from here.
        before = step.after;
        stepBytes += StepBytes(step);
        steps.push_back(std::move(step));
        ++at;
        while (at > 0 && (steps.size() > kMostSteps || Bytes() > kBudgetBytes)) DropOldest();
    }
};

History::History() : impl_(std::make_unique<Impl>()) {}
History::~History() = default;

void History::Resume(const Program& p) {
    Impl& h = *impl_;
    if (h.begun && !h.states.empty()) {
        EndKey(p);
    } else if (h.states.empty() || !SameSystem(h.states[h.at], p.system)) {
        h.Start(p.system);
    }
    h.ClearKey();
}

void History::BeginKey(const Program& p) {
    Impl& h = *impl_;
    if (h.states.empty()) h.Start(p.system);
    h.ClearKey();
    h.begun = true;
    // The keys of the substitution editor are one command with the key
    // that opened it.
    if (p.menu.keyMode != 1) h.before = TakePlace(p);
}

void History::EndKey(const Program& p) {
    Impl& h = *impl_;
    if (h.begun && !SameSystem(h.states[h.at], p.system)) h.Record(p);
    h.ClearKey();
}

void History::NameChange(std::string label) {
    Impl& h = *impl_;
    if (!h.name.empty()) return;
    h.name = std::move(label);
    h.creation = false;
}

void History::NameCreation(std::string command) {
    Impl& h = *impl_;
    if (!h.name.empty()) return;
    h.name = std::move(command);
    h.creation = true;
}

void History::NoteNewLine(int line) {
    Impl& h = *impl_;
    for (int& noted : h.newLines) noted = NumberAfterInsertion(noted, line);
    h.newLines.push_back(line);
}

void History::NoteLoad(const std::string& systemName) {
    Impl& h = *impl_;
    if (h.loads) return;
    h.loads = true;
    h.nameBeforeLoad = systemName;
}

bool History::Undo(Program& p, std::string& label) {
    Impl& h = *impl_;
    if (h.at == 0) return false;
    const Step& step = h.steps[h.at - 1];
    RestoreImage(h.states[h.at - 1], p.system);
    RestorePlace(step.before, p);
    if (step.renames) p.settings.systemName = step.nameBefore;
    label = step.label;
    --h.at;
    return true;
}

bool History::Redo(Program& p, std::string& label) {
    Impl& h = *impl_;
    if (h.at + 1 >= h.states.size()) return false;
    const Step& step = h.steps[h.at];
    RestoreImage(h.states[h.at + 1], p.system);
    RestorePlace(step.after, p);
    if (step.renames) p.settings.systemName = step.nameAfter;
    label = step.label;
    ++h.at;
    return true;
}

std::size_t History::UndoSteps() const { return impl_->at; }

std::size_t History::RedoSteps() const {
    return impl_->states.empty() ? 0 : impl_->states.size() - 1 - impl_->at;
}

std::size_t History::Bytes() const { return impl_->Bytes(); }

// ---------------------------------------------------------------------------
// Ctrl+U and Ctrl+Y

namespace {

constexpr int kNoticeRow = 15;

// Row 15 says what happened; it stays until a command clears it, so that
// undo after undo shows each step.
void ShowNotice(Program& p, const std::string& text) {
    ClearRows(p, kNoticeRow, kNoticeRow + 1);
    p.screen().SetColour(kMessageFg, kMessageBg);
    p.screen().Locate(kNoticeRow, 1);
    p.screen().PrintGlyphs(std::string_view(text).substr(0, Screen::kCols));
}

using Move = bool (History::*)(Program&, std::string&);

void RunHistoryMove(Program& p, Move move, std::string_view done, std::string_view nothing) {
    const bool possible = move == &History::Undo ? p.history.UndoSteps() > 0 : p.history.RedoSteps() > 0;
    if (!possible) {
        ShowNotice(p, std::string(nothing));
        return;
    }
    // What was under way goes, as Esc leaves it: the substitution editor
    // and a selection in progress.
    if (p.menu.keyMode == 1) EndSubstitution(p);
    p.view.blockMode = 0;
    std::string label;
    (p.history.*move)(p, label);
    DrawMainFrame(p);
    // With no line marked the work line stays empty: the scratch line
    // that it would show holds what some command left there.
    if (p.view.blockLine == 0) ClearRows(p, 13, 14);
    RefreshWindow(p);
    ShowNotice(p, std::string(done) + label + ".");
}

}  // namespace

void UndoCommand(Program& p) { RunHistoryMove(p, &History::Undo, "Undone: ", "Nothing to undo."); }

void RedoCommand(Program& p) { RunHistoryMove(p, &History::Redo, "Redone: ", "Nothing to redo."); }

}  // namespace corvane
