// The disk commands Files, ChgDir, Erase and Mkdir.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void FilesCommand(Program&) {}
void ChgDirCommand(Program&) {}
void EraseCommand(Program&) {}
void MkdirCommand(Program&) {}

}  // namespace corvane
