#include "logic/language/atoms.h"

#include <utility>

#include "logic/language/syntax.h"

namespace corvane {

namespace {

// What may not stand before a sentence letter for it to count here.
bool BlocksSentenceLetter(unsigned char c) {
    return (c >= 224 && c <= 237) || IsArgumentLetter(c) || (c >= 'A' && c <= 'Z');
}

void AddPredicateEntries(std::string_view formula, unsigned char letter, AtomInventory& inventory) {
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (static_cast<unsigned char>(formula[i]) != letter) continue;
        AtomEntry entry{std::string(1, formula[i]), static_cast<int>(i) + 1, 1};
        for (std::size_t j = i + 1; j <= i + 5 && j < formula.size(); ++j) {
            if (!IsArgumentLetter(static_cast<unsigned char>(formula[j]))) break;
            entry.text.push_back(formula[j]);
            ++entry.length;
        }
        bool seen = false;
        for (const AtomEntry& earlier : inventory.entries) seen = seen || earlier.text == entry.text;
        if (!seen) {
            inventory.entries.push_back(std::move(entry));
            ++inventory.predicateCount;
        }
    }
}

}  // namespace

AtomInventory CollectAtoms(std::string_view formula, bool capitals) {
    AtomInventory inventory;
    for (unsigned char letter = 'a'; letter <= 'u'; ++letter) {
        for (std::size_t i = 0; i < formula.size(); ++i) {
            if (static_cast<unsigned char>(formula[i]) != letter) continue;
            const unsigned char before = i == 0 ? ' ' : static_cast<unsigned char>(formula[i - 1]);
            if (BlocksSentenceLetter(before)) continue;
            inventory.entries.push_back({std::string(1, formula[i]), static_cast<int>(i) + 1, 1});
            break;
        }
    }
    for (int letter = 224; letter <= 238; ++letter) {
        AddPredicateEntries(formula, static_cast<unsigned char>(letter), inventory);
    }
    if (capitals) {
        for (unsigned char letter = 'A'; letter <= 'Z'; ++letter) {
            if (letter != 'E') AddPredicateEntries(formula, letter, inventory);
        }
    }
    // A stable exchange sort by position.
    auto& e = inventory.entries;
    for (std::size_t pass = 0; pass < e.size(); ++pass) {
        for (std::size_t k = 0; k + 1 < e.size(); ++k) {
            if (e[k + 1].position < e[k].position) std::swap(e[k], e[k + 1]);
        }
    }
    return inventory;
}

std::string SubstituteAtoms(std::string_view formula, const AtomInventory& inventory,
                            const ReplacementList& replacements) {
    std::string result;
    const std::size_t length = formula.size();
    for (std::size_t i = 0; i < length; ++i) {
        bool replaced = false;
        for (std::size_t k = 0; k < inventory.entries.size(); ++k) {
            const AtomEntry& entry = inventory.entries[k];
            const std::string& replacement = k < replacements.size() ? replacements[k] : std::string();
            if (replacement.empty() || formula.substr(i, entry.text.size()) != entry.text) continue;
            // A predicate or schematic atom stands here only when no further
            // argument letter follows: in φxy neither φ nor φx is the atom.
            const std::size_t end = i + entry.text.size();
            const bool sentenceLetter = entry.text.size() == 1 && entry.text[0] >= 'a' && entry.text[0] <= 'u';
            if (!sentenceLetter && end < length && IsArgumentLetter(static_cast<unsigned char>(formula[end]))) continue;
            result += replacement;
            replaced = true;
            if (entry.length > 1) i += static_cast<std::size_t>(entry.length) - 1;
        }
        if (!replaced) result.push_back(formula[i]);
    }
    return result;
}

ReplacementList FormNames(int count) {
    ReplacementList names;
    for (int k = 1; k <= count; ++k) names.emplace_back(1, static_cast<char>(111 + k));
    return names;
}

std::string FormOf(std::string_view formula, bool capitals) {
    const AtomInventory inventory = CollectAtoms(formula, capitals);
    return SubstituteAtoms(formula, inventory, FormNames(inventory.atomCount()));
}

}  // namespace corvane
