// Conditional proof: a hypothesis opened, and discharged.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void HypothesisCommand(Program&) {}
void DischargeCommand(Program&) {}

}  // namespace corvane
