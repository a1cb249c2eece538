// Truth tables on the screen, on disk and on the printer.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void TruthTableCommand(Program&) {}

}  // namespace corvane
