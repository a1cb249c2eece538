// Delete, Occamize and Mem.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void DeleteCommand(Program&) {}
void OccamizeCommand(Program&) {}
void MemCommand(Program&) {}

}  // namespace corvane
