// Commands that have their keys and menu places already but do not act yet.
// Each one does nothing until its own module takes its place here.
#include "app/commands.h"
#include "app/program.h"

namespace corvane {


}  // namespace corvane
