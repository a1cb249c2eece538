/*
 * Fills the symbol table with one-character strings and builds three theorem texts from its
 * entries, so that implication and conjunction in the theorems carry the same codes as the table
 * itself.
 */
#include "logic/language/symbols.h"

namespace corvane {

void FillSymbolTables(FormulaWork& work) {
    const char codes[7] = {kImplies, 'v', '+', '=', '(', ')', '~'};
    for (int i = 0; i < 7; ++i) work.symbolTable[i] = std::string(1, codes[i]);
    const std::string& imp = work.symbolTable[0];
    const std::string& conj = work.symbolTable[2];
    work.templateTheorems[0] = "(p" + imp + "(q" + imp + "(p" + conj + "q)))";
    work.templateTheorems[1] =
        "((p" + imp + "q)" + imp + "((r" + imp + "p)" + imp + "(r" + imp + "q)))";
    work.templateTheorems[2] =
        "((p" + imp + "q)" + imp + "((q" + imp + "r)" + imp + "(p" + imp + "r)))";
}

}  // namespace corvane
