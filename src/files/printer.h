// The printer: a byte stream to the destination named by the environment
// variable CORVANE_PRINTER.
//
//   a path      the file or device, written to the end (made when missing)
//   |command    piped into the command, run by /bin/sh -c; its output and
//               its errors go to /dev/null, off the screen
//   unset       |lp, the system's print spooler (an empty value counts as
//               unset)
//
// Every failure - the destination cannot be opened, a write fails (a
// command that has gone away included), the close fails or the command
// exits non-zero - is the device error: FileError{kErrDeviceIo}.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace corvane {

// The destination CORVANE_PRINTER names now.
std::string PrinterDestination();

class Printer {
public:
    // Opens the destination (PrinterDestination() when none is given).
    // Raises FileError{kErrDeviceIo} when it cannot be opened.
    static std::unique_ptr<Printer> Open();
    static std::unique_ptr<Printer> Open(const std::string& destination);

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    // Closes what is still open, quietly: a printer left by a failure is
    // closed without a second report.
    ~Printer();

    // The stream to write to. A failed write is remembered and reported
    // by Write or Close.
    std::ostream& stream();
    // Writes bytes; raises FileError{kErrDeviceIo} when they cannot go.
    void Write(std::string_view bytes);
    // Sends what is buffered, closes the destination and waits for the
    // command; raises FileError{kErrDeviceIo} when any of it failed.
    void Close();

private:
    class Buffer;
    Printer(int fd, int child);
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    int child_;  // the command's process, or -1 for a path
    bool closed_ = false;
};

}  // namespace corvane
