// The editor's work on its system: line creation with its dialog, the text
// memory and New.
#pragma once

#include <string>

namespace corvane {

struct Program;

// Bytes still free in the text store: what the lines, the templates, the
// system's name, the printer settings, the path and the marked block leave.
long FreeTextMemory(const Program& p);

// Adds one line. `position` is the wanted line number (0 = ask the user,
// -1 = axiom mode is read from pendingLine); the chosen number is written
// back. Creates at most one line and always leaves pendingLine at 0.
void CreateLine(Program& p, std::string formula, std::string justification, int ref1, int ref2,
                int& position);

void ResetSystem(Program& p);
void NewSystemCommand(Program& p);

}  // namespace corvane
