// Start-up, the command line and the key loop.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct Program;

// Runs the whole program on its console: title, frame, the first question
// and the key loop. Returns when the user has left through the Exit prompt.
void Startup(Program& p, std::string commandLine);
// The command line after the program name: a system name, then up to two
// colour numbers; or the colour numbers alone. A colour is kept as the
// screen shows it: the foreground 0..31 (16 and more blink), the background
// 0..15.
void ParseCommandLine(Program& p, std::string_view text);
void MainLoop(Program& p);
void DispatchOrdinaryKey(Program& p);
void DispatchExtendedKey(Program& p);

// What `corvane --help` prints.
std::string UsageText();

}  // namespace corvane
