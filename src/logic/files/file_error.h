// File failures as values: the code of a failure, the system's reason and
// the one-line message the program shows for it.
#pragma once

#include <string>

namespace corvane {

// Classic error codes of the file commands.
inline constexpr int kErrIllegalFunction = 5;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDeviceIo = 57;
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrPastEnd = 62;
inline constexpr int kErrBadRecord = 63;
inline constexpr int kErrBadFileName = 64;
inline constexpr int kErrTooManyFiles = 67;
inline constexpr int kErrDiskNotReady = 71;
inline constexpr int kErrAccess = 75;
inline constexpr int kErrPathNotFound = 76;

// Raised by the reading and writing of files; a file command that meets it
// ends with its message. `detail`, when there is one, says more and is
// shown on the row under the message.
struct FileError {
    int code;
    std::string detail;
    // The system's own words for the failure ("Permission denied"), when it
    // came from the system; shown after a bare "Error number".
    std::string reason{};
};

// The failure of a system call with `errorNumber`, as the file commands
// raise it: its code (FileErrorCode) and the system's reason.
FileError SystemFileError(int errorNumber, bool reading, const std::string& path);

// The message shown for a code.
std::string FileErrorMessage(int code);
// The message for a failure: FileErrorMessage, and after an "Error number"
// the system's reason in brackets: "Error number 75 (Permission denied)".
std::string FileErrorMessage(const FileError& error);
// The code of an operating-system error number. `reading` tells an open
// for reading (a missing file) from one for writing (a missing directory);
// `path` is the file concerned.
int FileErrorCode(int errorNumber, bool reading, const std::string& path);

}  // namespace corvane
