// The editor's work on its system: line creation with its dialog, the text
// memory and New.
#pragma once

#include <string>
#include <vector>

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
// New: "Create a new system (y/n)?". y starts a new system with axiom
// entry once unsaved work is settled, n (or Ctrl+R, the key of Load) loads
// one from disk, Esc keeps the system. The rows of `notice` stand under the
// question, for as long as it is asked.
void NewSystemCommand(Program& p);
void NewSystemCommand(Program& p, const std::vector<std::string>& notice);

}  // namespace corvane
