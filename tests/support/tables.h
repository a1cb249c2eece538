// Truth tables that tests judge formulas under.
#pragma once

#include "logic/semantics/truth_tables.h"

namespace corvane::test {

// Three values, 2 true and 0 false: implication min(2, 2 - a + b),
// disjunction the maximum, conjunction the minimum, equivalence
// 2 - |a - b|, negation 2 - a.
TruthTables ThreeValued();

// The three values, with tables that also give values beyond them.
TruthTables Lopsided();

}  // namespace corvane::test
