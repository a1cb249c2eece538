// Every line of a system derived again from the lines above it, by the rule
// functions the editor's commands are built on.
//
// A line is judged as the system stood when the editor made it. The editor
// places a line only below the lines it rests on, and opens and closes
// conditional proofs only at the end of the system, so the proofs open at a
// line are read off the hypothesis and discharge lines above it. A line
// placed above later ones belongs to the proof its scope names, which was
// the innermost open one then: proofs inside that one which are open at the
// line's position were closed by the time it was placed. So a line is
// judged with its own scope as the current scope and the open proofs up to
// that one.
#include "logic/check/check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "logic/language/atoms.h"
#include "logic/language/symbols.h"
#include "logic/language/syntax.h"
#include "logic/rules/block.h"
#include "logic/rules/conditional_proof.h"
#include "logic/rules/definitions.h"
#include "logic/rules/delete.h"
#include "logic/rules/derived_rules.h"
#include "logic/rules/rule_one.h"
#include "logic/rules/rule_three.h"
#include "logic/rules/substitution.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The program's fixed tables: the slot template and the template theorems.
struct RuleTables {
    SlotTemplate slotTemplate{};
    std::array<std::string, 3> templateTheorems{};
};

const RuleTables& Tables() {
    static const RuleTables tables = [] {
        FormulaWork work;
        FillSymbolTables(work);
        return RuleTables{StandardSlotTemplate(), work.templateTheorems};
    }();
    return tables;
}

enum class Kind { kAxiom, kHypothesis, kRuleOne, kSubstitution, kDefinition, kReplacement, kRuleThree, kDischarge, kUnknown };

struct LineKind {
    Kind kind = Kind::kUnknown;
    int definition = 0;  // 1..4 for a definition line
    std::string name;    // as faults name it
};

LineKind KindOf(const std::string& justification) {
    // Load makes an axiom of every line whose justification begins with " A".
    if (justification.rfind(" A", 0) == 0) return {Kind::kAxiom, 0, justification.substr(1)};
    if (justification == kHypothesisJustification) return {Kind::kHypothesis, 0, "HP"};
    if (justification == kRuleOneJustification) return {Kind::kRuleOne, 0, "R1"};
    if (justification == " RR") return {Kind::kReplacement, 0, "RR"};
    if (justification == kRuleThreeJustification) return {Kind::kRuleThree, 0, "R3"};
    if (justification == kDischargeJustification) return {Kind::kDischarge, 0, "RCP"};
    for (int n = 1; n <= 4; ++n) {
        if (justification == " " + DefinitionWord(n)) return {Kind::kDefinition, n, DefinitionWord(n)};
    }
    if (IsSubstitutionList(justification)) return {Kind::kSubstitution, 0, "R2"};
    const std::size_t start = justification.find_first_not_of(' ');
    return {Kind::kUnknown, 0, start == std::string::npos ? std::string() : justification.substr(start)};
}

std::string Line(int n) { return "line " + std::to_string(n); }

using Fault = std::optional<std::string>;

// Why the check of a typed formula (as Axiom, CPon and the substitution
// editor run it) refuses a text, in plain words; nothing when it passes.
Fault FormulaRefusal(std::string_view text, bool negationsMayFollow = false) {
    const std::vector<std::string> faults = FormulaFaults(text);
    if (!faults.empty()) {
        const std::string& first = faults.front();
        if (first == kBracketMessage) return "it is improperly bracketed or misses a logical operator";
        if (first == kVariableMessage) return "it has an improper variable";
        if (first == kMisplacedMessage) return "it has a misplaced logical operator";
        const std::size_t caret = first.find('^');
        if (caret != std::string::npos) return "it has an illegal character at position " + std::to_string(caret + 1);
        return first;
    }
    if (HasBinaryConnective(text)) {
        Slots slots;
        FillSlots(text, Tables().slotTemplate, slots);
        if (!HasBinaryConnective(slots[25])) return "it has a misplaced logical operator";
    }
    if (!PassesWholeFormula(text, negationsMayFollow)) {
        const std::size_t end = FirstFormulaEnd(text);
        if (end == kNone) return "it is improperly bracketed or misses a logical operator";
        return "it is not one whole formula: " + std::string(text.substr(end)) + " stands behind " +
               std::string(text.substr(0, end));
    }
    return std::nullopt;
}


unsigned char At(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}



// How far two texts agree from the front and from the back. A part of
// `source` rewritten into `target` starts within the first and ends
// within the second.
struct Agreement {
    std::size_t front = 0;
    std::size_t back = 0;
};

Agreement Agree(std::string_view source, std::string_view target) {
    Agreement a;
    const std::size_t shorter = std::min(source.size(), target.size());
    while (a.front < shorter && source[a.front] == target[a.front]) ++a.front;
    while (a.back < shorter && source[source.size() - 1 - a.back] == target[target.size() - 1 - a.back]) ++a.back;
    return a;
}

// Whether the block source[start, end) lies where a rewriting of it into
// `target` could stand.
bool CouldGive(std::size_t start, std::size_t end, std::size_t sourceSize, const Agreement& a) {
    return start <= a.front && sourceSize - end <= a.back;
}

// The blocks the definition commands can be given that lie where a
// rewriting could stand, innermost first: each formula in the source (for
// Definition 4 each text of three to five characters that begins like
// "(E" or "~("). `visit` is called with the start and end of each block
// until it returns true; whether it did.
template <typename Visit>
bool ForEachBlock(int number, std::string_view source, const Agreement& agreement, Visit visit) {
    const std::size_t size = source.size();
    if (size == 0) return false;
    const std::size_t lastStart = std::min(agreement.front, size - 1);
    if (number == 4) {
        for (std::size_t start = lastStart + 1; start-- > 0;) {
            const unsigned char c = At(source, start);
            if (c != '(' && c != '~') continue;
            for (std::size_t length = 3; length <= 5 && start + length <= size; ++length) {
                if (CouldGive(start, start + length, size, agreement) && visit(start, start + length)) return true;
            }
        }
        return false;
    }
    const std::vector<std::size_t> brackets = MatchingBrackets(source);
    for (std::size_t start = lastStart + 1; start-- > 0;) {
        const std::size_t end = FormulaEnd(source, start, brackets);
        if (end != kNone && CouldGive(start, end, size, agreement) && visit(start, end)) return true;
    }
    return false;
}

DefinitionResult DefinitionOnBlock(int number, std::string_view source, std::size_t start, std::size_t end) {
    return ApplyDefinition(number, source.substr(0, start), source.substr(start, end - start), source.substr(end),
                           Tables().slotTemplate);
}

// Whether definition `number` on one block of `source` gives `target`.
bool DefinitionGives(int number, std::string_view source, std::string_view target) {
    return ForEachBlock(number, source, Agree(source, target), [&](std::size_t start, std::size_t end) {
        const DefinitionResult r = DefinitionOnBlock(number, source, start, end);
        return r.outcome == DefinitionOutcome::kRewritten && r.formula == target;
    });
}

// Whether definition `number` fits some block of `source`.
bool DefinitionFits(int number, std::string_view source) {
    return ForEachBlock(number, source, Agreement{source.size(), source.size()}, [&](std::size_t start, std::size_t end) {
        return DefinitionOnBlock(number, source, start, end).outcome == DefinitionOutcome::kRewritten;
    });
}

// The parts of a substitution list: " p/(qvr); s/~t", or "  A/~p; ..."
// with a second blank before a first variable A.
struct Named {
    std::string variable;
    std::string replacement;
};

std::string_view ListPart(std::string_view justification) {
    const std::size_t blanks = justification.rfind("  A", 0) == 0 ? 2 : 1;
    return justification.substr(std::min(blanks, justification.size()));
}

std::optional<std::vector<Named>> ReadSubstitutionList(std::string_view justification) {
    if (justification.size() < 2 || justification[0] != ' ') return std::nullopt;
    std::vector<Named> list;
    std::string_view rest = ListPart(justification);
    for (;;) {
        const std::size_t separator = rest.find("; ");
        const std::string_view item = rest.substr(0, separator);
        const std::size_t slash = item.find('/');
        if (slash == kNone || slash == 0 || slash + 1 == item.size()) return std::nullopt;
        list.push_back({std::string(item.substr(0, slash)), std::string(item.substr(slash + 1))});
        if (separator == kNone) break;
        rest = rest.substr(separator + 2);
    }
    return list;
}

std::string ListText(std::string_view justification) { return std::string(ListPart(justification)); }

std::string VariableNames(const AtomInventory& inventory) {
    std::string names;
    const std::size_t asked = std::min(inventory.entries.size(), static_cast<std::size_t>(kReplacementSlots));
    for (std::size_t k = 0; k < asked; ++k) {
        if (!names.empty()) names += ", ";
        names += inventory.entries[k].text;
    }
    return names;
}

// The replacements of a list for the variables of an inventory, entry by
// entry; nothing when a variable of the list is none of the inventory or is
// named twice (`why` says which).
std::optional<ReplacementList> Replacements(const std::vector<Named>& list, const AtomInventory& inventory,
                                            int sourceLine, std::string* why) {
    ReplacementList replacements(inventory.entries.size());
    for (const Named& named : list) {
        std::size_t k = 0;
        while (k < inventory.entries.size() && inventory.entries[k].text != named.variable) ++k;
        if (k == inventory.entries.size()) {
            if (why != nullptr) *why = named.variable + " is not a variable of " + Line(sourceLine);
            return std::nullopt;
        }
        if (!replacements[k].empty()) {
            if (why != nullptr) *why = named.variable + " is named twice in the substitution list";
            return std::nullopt;
        }
        replacements[k] = named.replacement;
    }
    return replacements;
}

class Checker {
public:
    explicit Checker(SystemCheck& result) : result_(result) {}

    void Check(int n, const ProofLine& line) {
        const LineKind kind = KindOf(line.justification);
        if (kind.kind == Kind::kAxiom) ++result_.axioms;
        // A hypothesis counts when Load opens a proof for it: it names itself.
        if (kind.kind == Kind::kHypothesis && line.ref1 == n) ++result_.hypotheses;
        if (n > maxLines) {
            result_.faults.push_back({n, kind.name, Line(n) + " is past the " + std::to_string(maxLines) +
                                                        " lines a system holds"});
            return;
        }
        trial_.lineCount = n - 1;
        if (Fault fault = Judge(n, line, kind)) result_.faults.push_back({n, kind.name, std::move(*fault)});
        Record(n, line, kind);
    }

private:
    SystemCheck& result_;
    ProofSystem trial_;
    int firstNonAxiom_ = 0;  // the first line above that is no axiom, 0 when none is
    int lastMarker_ = 0;     // the last hypothesis or discharge line above
    // The proofs open for the line being judged: up to the one its scope names.
    int scope_ = 0;
    int depth_ = 0;

    const std::string& FormulaAt(int n) const { return trial_.line(n).formula; }

    int OpenEntry(int k) const { return trial_.hypothesisStack[static_cast<std::size_t>(k)]; }

    // The line takes its place above the next one, and its proof opens or
    // closes as Load reads the lines.
    void Record(int n, const ProofLine& line, const LineKind& kind) {
        trial_.SetLine(n, line);
        trial_.lineCount = n;
        if (kind.kind != Kind::kAxiom && firstNonAxiom_ == 0) firstNonAxiom_ = n;
        if (OpensProof(trial_, n)) {
            OpenProof(trial_, n);
            lastMarker_ = n;
        } else if (IsDischargeLine(line)) {
            CloseProof(trial_);
            lastMarker_ = n;
        }
    }

    Fault Judge(int n, const ProofLine& line, const LineKind& kind) {
        if (line.formula.size() > static_cast<std::size_t>(kMaxFormulaLength)) {
            return Line(n) + " has more than " + std::to_string(kMaxFormulaLength) + " characters";
        }
        switch (kind.kind) {
            case Kind::kAxiom: return JudgeAxiom(n, line);
            case Kind::kHypothesis: return JudgeHypothesis(n, line);
            case Kind::kDischarge: return JudgeDischarge(n, line);
            case Kind::kUnknown: return "unknown justification";
            default: break;
        }
        const bool two = kind.kind == Kind::kRuleOne || kind.kind == Kind::kReplacement;
        if (Fault f = Reference(n, line.ref1)) return f;
        if (two) {
            if (Fault f = Reference(n, line.ref2)) return f;
        } else if (line.ref2 != 0) {
            return Line(n) + " names " + Line(line.ref2) + " as a second premise, but " + kind.name + " takes one";
        }
        if (Fault f = OwnScope(n, line.scope)) return f;
        if (Fault f = Usable(n, line.ref1)) return f;
        if (two) {
            if (Fault f = Usable(n, line.ref2)) return f;
        }
        switch (kind.kind) {
            case Kind::kRuleOne: return JudgeRuleOne(line);
            case Kind::kSubstitution: return JudgeSubstitution(line);
            case Kind::kDefinition: return JudgeDefinition(n, line, kind.definition);
            case Kind::kReplacement: return JudgeReplacement(n, line);
            case Kind::kRuleThree: return JudgeRuleThree(n, line);
            default: return "unknown justification";
        }
    }

    static Fault Reference(int n, int ref) {
        if (ref >= 1 && ref < n) return std::nullopt;
        return Line(n) + " refers to " + Line(ref) + ", which is not above it";
    }

    Fault IsFormula(int n, const std::string& formula) const {
        if (formula.empty()) return Line(n) + " holds no formula";
        if (Fault why = FormulaRefusal(formula)) return Line(n) + " is not a formula: " + *why;
        return std::nullopt;
    }

    // A derived line belongs to no conditional proof (scope 0) or to one
    // that is open here; that proof was the innermost one when it was made.
    Fault OwnScope(int n, int scope) {
        scope_ = 0;
        depth_ = 0;
        if (scope == kScopeOutside) return std::nullopt;
        if (scope == kScopeAxiom) return Line(n) + " carries the axiom mark in its scope but is no axiom";
        if (scope > 0) {
            for (int k = trial_.hypothesisDepth; k >= 1; --k) {
                if (OpenEntry(k) != scope) continue;
                scope_ = scope;
                depth_ = k;
                return std::nullopt;
            }
            return Line(n) + " belongs to the conditional proof of " + Line(scope) + ", which is not open at " + Line(n);
        }
        return Line(n) + " has the scope " + std::to_string(scope) + ", which names no conditional proof";
    }

    // The editor's scope test, with the proofs open when the line was made.
    bool OutOfScope(int ref, int scope, int depth) {
        const int savedScope = trial_.currentScope;
        const int savedDepth = trial_.hypothesisDepth;
        trial_.currentScope = scope;
        trial_.hypothesisDepth = depth;
        const bool out = IsOutOfScope(trial_, ref) != 0;
        trial_.currentScope = savedScope;
        trial_.hypothesisDepth = savedDepth;
        return out;
    }

    Fault Usable(int n, int ref) {
        if (!OutOfScope(ref, scope_, depth_)) return std::nullopt;
        const int depth = trial_.hypothesisDepth;
        if (OutOfScope(ref, depth > 0 ? OpenEntry(depth) : 0, depth)) {
            return Line(ref) + " is inside a closed conditional proof";
        }
        return Line(ref) + " is inside a conditional proof that " + Line(n) + " is not in";
    }

    Fault JudgeAxiom(int n, const ProofLine& line) {
        if (firstNonAxiom_ != 0) {
            return "the axiom on " + Line(n) + " stands below " + Line(firstNonAxiom_) + ", which is no axiom";
        }
        if (line.ref1 != n) return "the axiom on " + Line(n) + " names " + Line(line.ref1) + " instead of itself";
        if (line.ref2 != 0) return "the axiom on " + Line(n) + " names " + Line(line.ref2) + " as a second line";
        if (line.scope != kScopeAxiom) return "the axiom on " + Line(n) + " does not carry the axiom mark in its scope";
        return IsFormula(n, line.formula);
    }

    Fault JudgeHypothesis(int n, const ProofLine& line) {
        const ProofLine expected = HypothesisLine(line.formula, n);
        if (line.ref1 != expected.ref1) {
            return "the hypothesis on " + Line(n) + " names " + Line(line.ref1) + " instead of itself";
        }
        if (line.ref2 != expected.ref2) {
            return "the hypothesis on " + Line(n) + " names " + Line(line.ref2) + " as a second line";
        }
        if (line.scope != expected.scope) {
            return "the hypothesis on " + Line(n) + " does not carry the hypothesis mark in its scope";
        }
        if (!CanOpenProof(trial_.hypothesisDepth)) {
            return Line(n) + " opens a conditional proof while " + std::to_string(kMaxOpenProofs) +
                   " are open, the most there may be";
        }
        return IsFormula(n, line.formula);
    }

    Fault JudgeDischarge(int n, const ProofLine& line) {
        const int depth = trial_.hypothesisDepth;
        if (depth < 1) return Line(n) + " discharges a conditional proof, but none is open";
        const int innermost = OpenEntry(depth);
        if (line.ref1 != innermost) {
            return Line(n) + " discharges " + Line(line.ref1) + ", but the innermost open conditional proof is that of " +
                   Line(innermost);
        }
        if (Fault f = Reference(n, line.ref2)) return f;
        // The conclusion was the last line when the proof was closed; lines
        // inserted later may stand between, but none that opens or closes
        // a proof.
        if (line.ref2 < lastMarker_) {
            return Line(n) + " takes " + Line(line.ref2) + " as its conclusion, which is not the last line of the proof";
        }
        const ProofLine expected =
            DischargeLine(FormulaAt(innermost), innermost, FormulaAt(line.ref2), line.ref2, depth);
        if (line.formula != expected.formula) {
            return Line(n) + " is not " + expected.formula + ", the discharge of " + Line(innermost) +
                   " with the conclusion " + Line(line.ref2);
        }
        if (line.scope != expected.scope) {
            return Line(n) + " closes " +
                   (expected.scope == kScopeOuterDischarge ? std::string("the outermost conditional proof")
                                                           : std::string("a nested conditional proof")) +
                   " but does not carry its mark " + std::to_string(expected.scope) + " in its scope";
        }
        return std::nullopt;
    }

    Fault JudgeRuleOne(const ProofLine& line) {
        const std::optional<Detachment> major = MajorPremise(FormulaAt(line.ref1), Tables().slotTemplate);
        if (!major) return Line(line.ref1) + " is not an implication without a prefix";
        if (major->antecedent != FormulaAt(line.ref2)) {
            return Line(line.ref1) + " is not an implication whose antecedent is " + Line(line.ref2);
        }
        if (major->consequent != line.formula) {
            return "the consequent of " + Line(line.ref1) + " is " + major->consequent + ", not " + line.formula;
        }
        return std::nullopt;
    }

    Fault JudgeSubstitution(const ProofLine& line) {
        const std::string& source = FormulaAt(line.ref1);
        const std::optional<std::vector<Named>> list = ReadSubstitutionList(line.justification);
        if (!list) return "the substitution list is not of the form p/A; q/B";
        Fault editor = AsRuleTwo(line, source, *list);
        if (editor && AsDerivedRule(line, *list)) return std::nullopt;
        return editor;
    }

    // A substitution as the Rule 2 editor makes it: one typed formula for
    // each of the first eleven variables of the source, capital predicate
    // letters included, in the order of their first appearance.
    Fault AsRuleTwo(const ProofLine& line, const std::string& source, const std::vector<Named>& list) {
        // Substitution is sound only on a line that rests on no hypothesis.
        if (trial_.line(line.ref1).scope > 0) {
            const int hypothesis = HypothesisUnder(trial_, line.ref1);
            if (hypothesis == line.ref1) return "Rule 2 on " + Line(line.ref1) + ", which is a hypothesis";
            if (hypothesis == 0) return "Rule 2 on " + Line(line.ref1) + ", which lies inside a conditional proof";
            return "Rule 2 on " + Line(line.ref1) + ", which rests on the hypothesis of " + Line(hypothesis);
        }
        const AtomInventory inventory = CollectAtoms(source, true);
        std::string why;
        const std::optional<ReplacementList> replacements = Replacements(list, inventory, line.ref1, &why);
        if (!replacements) return why;
        for (std::size_t k = 0; k < replacements->size(); ++k) {
            const std::string& r = (*replacements)[k];
            if (r.empty()) continue;
            const std::string& variable = inventory.entries[k].text;
            if (k >= static_cast<std::size_t>(kReplacementSlots)) {
                return variable + " is past the first " + std::to_string(kReplacementSlots) + " variables of " +
                       Line(line.ref1) + ", the ones Rule 2 asks for";
            }
            if (Fault f = FormulaRefusal(r, true)) {
                return "the replacement " + r + " for " + variable + " is not a formula: " + *f;
            }
            if (RefusesReplacement(variable, r)) {
                return "the Greek variable " + variable + " is replaced by " + r + ", which begins like a sentence letter";
            }
            if (r.back() == '~') {
                return "the replacement " + r + " for " + variable + " ends in a negation sign, which cancels the substitution";
            }
        }
        const SubstitutionOutcome out = SubstituteVariables(source, inventory, *replacements);
        if (out.kind != SubstitutionOutcome::Kind::kMade) return "the substitution list replaces nothing";
        if (const std::string why = SubstitutionUnsound(source, inventory, *replacements); !why.empty()) {
            return "the substitution is not sound: " + why;
        }
        if (out.justification != line.justification) {
            return "the substitution list does not follow the order of the variables of " + Line(line.ref1) + " (" +
                   VariableNames(inventory) + "): the editor writes " + ListText(out.justification);
        }
        if (out.formula != line.formula) {
            return "substituting " + ListText(line.justification) + " into " + Line(line.ref1) + " gives " +
                   out.formula + ", not " + line.formula;
        }
        return std::nullopt;
    }

    // The substitution instance a derived rule writes of a template theorem:
    // every variable of the template line replaced by a formula of the
    // premises, without the editor's checks of typed replacements.
    bool AsDerivedRule(const ProofLine& line, const std::vector<Named>& list) {
        const ProofLine& source = trial_.line(line.ref1);
        bool serves = false;
        for (const std::string& text : Tables().templateTheorems) serves = serves || ServesAsTemplate(source, text);
        if (!serves) return false;
        const std::optional<ReplacementList> replacements =
            Replacements(list, CollectAtoms(source.formula, false), line.ref1, nullptr);
        if (!replacements) return false;
        const std::optional<TemplateSteps> steps = PlanTemplate(source.formula, *replacements, Tables().slotTemplate);
        return steps && steps->instance == line.formula && steps->justification == line.justification;
    }

    Fault JudgeDefinition(int n, const ProofLine& line, int number) {
        const std::string& source = FormulaAt(line.ref1);
        if (DefinitionGives(number, source, line.formula)) return std::nullopt;
        const std::string name = "Definition " + std::to_string(number);
        if (!DefinitionFits(number, source)) return name + " fits no part of " + Line(line.ref1);
        return Line(n) + " is not " + Line(line.ref1) + " with one part rewritten by " + name;
    }

    Fault JudgeReplacement(int n, const ProofLine& line) {
        const std::string& equivalence = FormulaAt(line.ref1);
        const std::string& marked = FormulaAt(line.ref2);
        const SlotTemplate& slotTemplate = Tables().slotTemplate;
        Slots slots;
        if (!DecomposeQuietly(equivalence, slotTemplate, slots) || !JoinSlots(slots, 1, 9, 1).empty() ||
            slots[25] != "=") {
            return Line(line.ref1) + " is not an equivalence without a prefix";
        }
        const Agreement agreement = Agree(marked, line.formula);
        // The hypotheses the equivalence may rest on: those open here when
        // it lies inside a proof.
        std::vector<std::string> hypotheses;
        if (trial_.line(line.ref1).scope > 0) {
            for (int k = 1; k <= depth_; ++k) hypotheses.push_back(FormulaAt(OpenEntry(k)));
        }
        char captured = '\0';
        for (const std::string& side : {JoinSlots(slots, 11, 24, 1), JoinSlots(slots, 26, 39, 1)}) {
            // The block the command replaces passes the formula check.
            if (side.empty() || FormulaRefusal(side)) continue;
            for (std::size_t at = marked.find(side); at != std::string::npos; at = marked.find(side, at + 1)) {
                if (!CouldGive(at, at + side.size(), marked.size(), agreement)) continue;
                const std::string_view before = std::string_view(marked).substr(0, at);
                const std::string_view after = std::string_view(marked).substr(at + side.size());
                const std::optional<std::string> replaced =
                    ReplaceByEquivalence(equivalence, before, side, after, slotTemplate);
                if (!replaced || *replaced != line.formula) continue;
                const char v = CapturedVariable(before, side, after, hypotheses);
                if (v == '\0') return std::nullopt;
                captured = v;
            }
        }
        if (captured != '\0') {
            return "the block lies inside a quantifier over " + std::string(1, captured) + ", and " + Line(line.ref1) +
                   " rests on a hypothesis in which " + std::string(1, captured) + " is free";
        }
        return Line(n) + " is not " + Line(line.ref2) + " with one occurrence of a side of " + Line(line.ref1) +
               " replaced by the other";
    }

    Fault JudgeRuleThree(int n, const ProofLine& line) {
        const ProofLine& premise = trial_.line(line.ref1);
        const std::string variables = OfferedVariables(premise.formula);
        if (variables.empty()) return Line(line.ref1) + " has no variable that Rule 3 can quantify";
        const std::string& target = line.formula;
        const char key = target.size() > 3 && target[0] == '(' && target[2] == ')' ? target[1] : '\0';
        if (key == '\0' || variables.find(key) == std::string::npos) {
            return Line(n) + " is not " + Line(line.ref1) + " quantified over one of its variables (" +
                   VariableChoices(variables) + ")";
        }
        std::vector<OpenHypothesis> open;
        for (int k = 1; k <= depth_; ++k) open.push_back({OpenEntry(k), FormulaAt(OpenEntry(k))});
        const RuleThreeResult r =
            ApplyRuleThree(premise.formula, std::string(1, key), premise.scope > 0, open, Tables().slotTemplate);
        switch (r.outcome) {
            case RuleThreeOutcome::kMade:
                if (r.formula == target) return std::nullopt;
                return "quantifying " + Line(line.ref1) + " over " + std::string(1, key) + " gives " + r.formula +
                       ", not " + target;
            case RuleThreeOutcome::kConflict:
                return std::string(1, key) + " is free in hypothesis " + Line(r.conflictLine);
            case RuleThreeOutcome::kTooManyQuantifiers:
                return Line(line.ref1) + " has " + std::to_string(kMaxOuterQuantifiers) +
                       " quantifiers in front already";
            default:
                return Line(n) + " is not " + Line(line.ref1) + " quantified over one of its variables (" +
                       VariableChoices(variables) + ")";
        }
    }
};

}  // namespace

SystemCheck CheckLines(const std::vector<ProofLine>& lines) {
    SystemCheck result;
    result.lines = static_cast<int>(lines.size());
    Checker checker(result);
    for (std::size_t i = 0; i < lines.size(); ++i) checker.Check(static_cast<int>(i) + 1, lines[i]);
    return result;
}

}  // namespace corvane
