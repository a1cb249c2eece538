// A plain recursive reading of formulas and their values, written apart
// from the slot decomposition and the value matrix so that tests and fuzz
// targets can hold those against it.
//
// A formula is a prefix (negation signs and at most four quantifiers (v) or
// (Ev), v one of w..z) and a body: a sentence letter a..u, a predicate or
// schematic letter with at most four argument letters w..z, or a bracket
// with a formula, a binary connective and a formula. A text with brackets
// or connectives may go on after its formula with letters and negation
// signs, which take no part in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/semantics/truth_tables.h"

namespace corvane::reading {

struct Node {
    std::string text;    // the formula as it stands in the text
    int negations = 0;   // negation signs of its prefix
    int quantifiers = 0;
    std::string atom;    // a simple formula's letter and argument letters
    int op = -1;         // a bracketed one's connective: 0 →, 1 v, 2 +, 3 =
    int left = -1;       // and its operands
    int right = -1;
};

struct Reading {
    bool formula = false;    // the text was read as a formula
    std::vector<Node> nodes; // nodes[0] is the whole formula
    std::string rest;        // what follows it
};

Reading Read(std::string_view text);

// The value of the formula in every row: atom k (in the order given) has
// the value (row / valueCount^k) mod valueCount. Values outside the tables
// count as 0 when they are looked up. Empty when an atom of the formula is
// not in the list.
std::vector<int> Values(const Reading& reading, const std::vector<std::string>& atoms, const TruthTables& tables,
                        long rows);

}  // namespace corvane::reading
