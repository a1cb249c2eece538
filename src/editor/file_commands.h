// The file dialogs: the file-name prompt of Load, Save and printing to disk,
// the question before unsaved work is put aside, and the settings read at
// start-up.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct Program;

// Start-up: the settings and tables from the parameter file, or the
// defaults; `printerControl` decoded from the stored printer string.
void ReadParameterFile(Program& p);

// The file-name prompt of Load, Save and printing to disk.
std::string AskFileName(Program& p, std::string_view verb);

// Before a command that puts the system in memory aside (Exit, New, Load):
// with unsaved changes, asks on row 16 whether to save them first. y runs
// the Save dialog, n goes on without saving, Esc cancels; other keys are not
// taken as an answer. True when the command may go on: nothing was unsaved,
// the answer was n, or the Save went through. A Save that was cancelled or
// failed keeps the work, and the command does not go on.
bool SettleUnsavedWork(Program& p);
// Load once unsaved work is settled: the file-name prompt, then the file
// read whole and put in place of the system, or a file error thrown and
// nothing changed.
void LoadSystemFile(Program& p);

}  // namespace corvane
