// The atoms of a formula, its form, and simultaneous substitution.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct AtomEntry {
    std::string text;  // a sentence letter, or a predicate letter with its argument letters
    int position = 0;  // 1-based position of the occurrence
    int length = 0;

    bool operator==(const AtomEntry&) const = default;
};

// The atoms in order of first appearance. The list grows with the formula,
// so every atom a formula can hold has its entry.
struct AtomInventory {
    std::vector<AtomEntry> entries;
    int predicateCount = 0;

    int atomCount() const { return static_cast<int>(entries.size()); }
    bool operator==(const AtomInventory&) const = default;
};

// One replacement per inventory entry; an empty one leaves the atom as it is.
using ReplacementList = std::vector<std::string>;

// Capital predicate letters count only when `capitals` is set.
AtomInventory CollectAtoms(std::string_view formula, bool capitals);
// One left-to-right pass: the result of a replacement is never scanned again.
std::string SubstituteAtoms(std::string_view formula, const AtomInventory& inventory,
                            const ReplacementList& replacements);
// The names p, q, r, ... in order; from the seventh on they run into v and
// w..z and beyond, which is fine for a text that is only compared.
ReplacementList FormNames(int count);
// The form of a formula: each atom renamed p, q, r, ... in the order of its
// first occurrence, so that formulas of one shape have one form. Capital
// predicate letters count as atoms only when `capitals` is set (while the
// substitution editor runs).
std::string FormOf(std::string_view formula, bool capitals = false);

}  // namespace corvane
