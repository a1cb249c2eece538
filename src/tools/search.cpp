// Search and Jump.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void SearchCommand(Program&) {}
void JumpCommand(Program&) {}

}  // namespace corvane
