// Unsaved work kept when the program is ended from outside (a signal, a
// terminal that goes away, a failure): the system is written in the system
// file format to a new file in the working directory, never over a file
// that is there already.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct Program;

// Notes that the system in memory is the one on disk now (after a Load or
// a Save that went through).
void MarkSystemSaved(Program& p);
// True when the system holds lines that differ from what was last loaded
// or saved.
bool HasUnsavedWork(const Program& p);

// The names a recovery file of this system may take, in the order they are
// tried: at most 12 characters each, so that Load can be given them.
std::string RecoveryName(std::string_view systemName, int attempt);

struct RecoveryResult {
    bool needed = false;  // there was unsaved work
    std::string path;     // where it went; empty when it could not be written
    std::string error;    // why not, when it could not
};

// Writes the unsaved system, when there is one, to the first free recovery
// name in the working directory, or else in the home directory.
RecoveryResult WriteRecoveryFile(const Program& p);
// The one line for standard error that tells the user about the result;
// empty when nothing was needed.
std::string RecoveryReport(const RecoveryResult& result);

}  // namespace corvane
