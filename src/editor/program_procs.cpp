#include "editor/program_procs.h"

#include <ostream>

#include "editor/program.h"
#include "logic/language/symbols.h"
#include "logic/language/text.h"
#include "ui/screen_procs.h"

namespace corvane {

void WriteOutputLine(Program& p, std::string& text, int destination) {
    text = ReplaceChar(text, kImplies, '>');
    if (destination == 1) {
        if (p.outputFile1 != nullptr) *p.outputFile1 << '"' << text << '"' << "\r\n";
    } else {
        if (p.outputFile2 != nullptr) *p.outputFile2 << text << "\r\n";
    }
}

void DefinitionRefused(Program& p, std::string_view word) {
    p.input.editResult = p.view.blockText;
    std::string message = "Cannot perform Definition ";
    if (!word.empty()) message += word.back();
    message += ".";
    ShowMessage(p, message);
}

}  // namespace corvane
