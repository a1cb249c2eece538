// Rule 3: universal generalisation.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void RuleThreeCommand(Program&) {}

}  // namespace corvane
