// The parameter file, Store and Param.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {

void StoreCommand(Program&) {}
void ParamCommand(Program&) {}

}  // namespace corvane
