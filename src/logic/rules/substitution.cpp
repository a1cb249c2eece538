#include "logic/rules/substitution.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logic/language/syntax.h"

namespace corvane {

namespace {

bool EndsInNegation(const std::string& text) { return !text.empty() && text.back() == '~'; }

// The replacement of inventory entry k (0-based); empty past the list or
// past the slots.
const std::string& ReplacementOf(const ReplacementList& replacements, std::size_t k) {
    static const std::string none;
    if (k >= replacements.size() || k >= static_cast<std::size_t>(kReplacementSlots)) return none;
    return replacements[k];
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

}  // namespace corvane
