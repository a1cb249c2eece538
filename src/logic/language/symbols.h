// The formula alphabet and the fixed work tables that formulas are taken
// apart into.
#pragma once

#include <array>
#include <string>

#include "logic/language/atoms.h"

namespace corvane {

inline constexpr char kImplies = 26;  // shown as the arrow glyph
inline constexpr int kSlotCount = 42; // slots 0..41
inline constexpr int kTemplateSlots = 40;

struct FormulaWork {
    // Index 0 to 6: implication, disjunction, conjunction, equivalence,
    // "(", ")", negation.
    std::array<std::string, 7> symbolTable{};
    std::array<std::string, 3> templateTheorems{};
    std::array<std::string, kSlotCount> formulaSlots{};
    // The step kinds of slots 1..40 (entry 0 unused).
    std::array<int, kTemplateSlots + 1> slotTemplate{};
    // A copy of slots 1..40 of a first formula (entries 0 and 41 unused).
    std::array<std::string, kSlotCount> savedSlots{};
    int formulaError = 0;
    // The atoms of the last formula inventoried, and the texts that are to
    // replace them.
    AtomInventory atomInventory;
    ReplacementList replacementList;
};

// Fills the symbol table and the three template theorems.
void FillSymbolTables(FormulaWork& work);

}  // namespace corvane
