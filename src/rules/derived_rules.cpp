// The derived rules DR 1 and DR 2.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void DerivedRuleOne(Program&) {}
void DerivedRuleTwo(Program&) {}

}  // namespace corvane
