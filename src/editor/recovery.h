// Unsaved work kept when the program is ended from outside (a signal, a
// terminal that goes away, a failure): the system is written in the system
// file format to a new file, never over a file that is there already and
// never through a link, readable by the user alone. It goes to the working
// directory, or else to the home directory, $TMPDIR or /tmp, the first that
// takes it. The next start names the recovery files waiting in those
// places: those of the working directory under its first question, the
// others in a notice before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// Whether a file name is one of those, for some system name.
bool IsRecoveryName(std::string_view name);

// The directories a recovery file may go to, in the order they are tried:
// the working directory (as ""), the home directory, $TMPDIR and /tmp,
// from the environment as it is now; a directory named twice comes once.
std::vector<std::string> RecoveryPlaces();

struct RecoveryResult {
    bool needed = false;  // there was unsaved work
    std::string path;     // where it went; empty when it could not be written
    std::string error;    // why not, when it could not
};

// Writes the unsaved system, when there is one, to the first free recovery
// name in the first of the places that takes a new file, mode 0600.
RecoveryResult WriteRecoveryFile(const Program& p);
// The one line for standard error that tells the user about the result;
// empty when nothing was needed.
std::string RecoveryReport(const RecoveryResult& result);

// A recovery file found at start-up.
struct WaitingRecovery {
    std::string directory;  // one of the places, "" for the working directory
    std::string name;
    std::string path;           // the two joined, as a file command opens it
    std::int64_t modified = 0;  // seconds since 1970
};

// The recovery files of this user in these directories, newest first: a
// regular file (not a link) under a recovery name, owned by the user the
// program runs as, readable and writable by no one else, holding a system
// that loads. The places are searched as they are listed, and nothing in
// them is changed.
std::vector<WaitingRecovery> FindRecoveryFiles(const std::vector<std::string>& places);

// The rows under the first question about the recovery files of `waiting`
// that are in the working directory, where Load finds them by their names:
// the newest, then, when there are more, the others as far as a row holds
// them and how many more there are. None when there is none.
std::vector<std::string> RecoveryRowsHere(const std::vector<WaitingRecovery>& waiting);

// The two rows of the start-up notice about the newest of the recovery
// files of `waiting` in the other places (also how many more there are
// outside the working directory); both empty when there is none.
struct RecoveryNoticeRows {
    std::string first;
    std::string second;
};
RecoveryNoticeRows RecoveryNotice(const std::vector<WaitingRecovery>& waiting);

// Start-up, before the first question: the notice, waiting for a key, when
// a recovery file of this user waits in a place other than the working
// directory.
void ShowRecoveryNotice(Program& p);

}  // namespace corvane
