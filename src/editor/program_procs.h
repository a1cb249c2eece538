// The shared procedures that need the program's own state and not only the
// screen: the lines of an output command and the message of a refused
// definition.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct Program;

// Destination 1 writes the text in double quotes to output file 1, any
// other destination writes it plainly to output file 2; a line end follows.
// The implication sign is written as ">", in the caller's text too.
void WriteOutputLine(Program& p, std::string& text, int destination);
// "Cannot perform Definition N." for the definition named by the last
// character of `word`; the selected block stays the edited text.
void DefinitionRefused(Program& p, std::string_view word);

}  // namespace corvane
