// Printing lines to the printer or to disk.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void PrintCommand(Program&) {}

}  // namespace corvane
