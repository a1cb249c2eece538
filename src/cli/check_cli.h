// corvane-check: saved systems checked line by line from the command line.
//
//   corvane-check [--quiet] [--no-semantic] [--trace N] [--unused] [--dot N]
//                 [--tables[=FILE] [--designated LIST]] FILE...
//
// The report goes to `out` in the order of the files: for each file its
// faults (FILE:LINE: JUSTIFICATION: reason, with "semantic" for those of
// the semantic check, and its notes of lines it could not judge, in line
// order) or why it could not be read
// (FILE:RECORD: reason, FILE: reason), what the options ask for, and a
// summary line. `err` carries only what is wrong with the command line.
// With --dot, `out` carries the graph of the one file alone (nothing when
// the file cannot be read) and the report goes to `err`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvane {

// The exit statuses.
inline constexpr int kCheckClean = 0;       // every line of every file follows
inline constexpr int kCheckFaults = 1;      // some line does not follow
inline constexpr int kCheckUnreadable = 2;  // a file could not be read, or bad usage

// Runs the checker on the arguments after the program's name; returns the
// exit status.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What --help prints.
std::string CheckUsageText();
// What --version prints.
std::string CheckVersionText();

}  // namespace corvane
