// The file dialogs: the file-name prompt of Load, Save and printing to disk,
// and the settings read at start-up.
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

}  // namespace corvane
