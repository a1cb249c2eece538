// Texts of the tests: what a test writes in UTF-8, as the program stores it.
#pragma once

#include <string>
#include <vector>

#include "logic/language/code_page.h"

namespace corvane::test {

// A CP437 text written in UTF-8.
inline std::string Cp(const std::string& utf8) { return Utf8ToCp437(utf8); }

// The letters from `from` to `to`, each a text.
inline std::vector<std::string> Letters(char from, char to) {
    std::vector<std::string> out;
    for (char c = from; c <= to; ++c) out.emplace_back(1, c);
    return out;
}

// The formulas joined to the right by the connective (UTF-8):
// (a→(b→c)) of a, b, c.
inline std::string Chain(const std::vector<std::string>& operands, const std::string& connective = "→") {
    std::string formula = operands.back();
    for (std::size_t i = operands.size() - 1; i-- > 0;) formula = "(" + operands[i] + connective + formula + ")";
    return formula;
}

}  // namespace corvane::test
