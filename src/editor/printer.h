// The printer: a byte stream to the destination named by the environment
// variable CORVANE_PRINTER.
//
//   a path      the file or device, written to the end (made when missing)
//   |command    piped into the command, run by /bin/sh -c in a process
//               group of its own; its output and its errors go to
//               /dev/null, off the screen
//   unset       |lp, the system's print spooler (an empty value counts as
//               unset)
//
// Every failure - the destination cannot be opened (a FIFO that nobody
// reads included), a write fails (a command that has gone away included),
// the close fails, the command exits non-zero or is empty - is the device
// error: FileError{kErrDeviceIo}.
//
// The printer never blocks the program. A destination that takes no bytes
// (a spooler that hangs, a printer that is off) is waited for with poll(2),
// and while it waits:
//   - the keyboard is looked at through the program's console: Esc gives
//     the job up (other keys typed meanwhile are dropped, as in a search);
//   - a termination signal noted by the console ends the wait at once, and
//     what the console throws for it reaches the caller unchanged;
//   - after a time without progress (CORVANE_PRINTER_TIMEOUT) the job is
//     given up.
// A job given up is the device error. Its command is told to stop
// (SIGTERM to its process group, SIGKILL after a short grace) and reaped;
// it never outlives the printer, not even as a zombie.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace corvane {

class Console;

// The destination CORVANE_PRINTER names now.
std::string PrinterDestination();

// How long the printer waits without progress - no byte taken by the
// destination, or, once every byte is sent, the command not ended - before
// it gives the job up. CORVANE_PRINTER_TIMEOUT in seconds (a decimal
// number such as 30 or 0.5); 0 waits without limit. Unset, empty or not a
// number: 30 seconds. A zero duration means no limit.
inline constexpr std::chrono::milliseconds kDefaultPrinterTimeout{30000};
std::chrono::milliseconds PrinterTimeout();

// Asked about every tenth of a second while the printer waits, and at once
// when a signal cuts the wait short: true gives the job up. It may throw;
// the job is then given up and the exception goes on to the caller.
using PrinterStop = std::function<bool()>;

// The program's keyboard: Esc at the console gives the job up; any other
// key is dropped. A signal the console has noted is thrown by it.
PrinterStop EscStopsPrinting(Console& console);

class Printer {
public:
    // The destination CORVANE_PRINTER names, its time limit
    // CORVANE_PRINTER_TIMEOUT, and Esc at the console to give it up.
    static std::unique_ptr<Printer> Open(Console& console);
    // Opens `destination`; raises FileError{kErrDeviceIo} when it cannot
    // be opened. `stop` (none: nothing is asked) and `limit` rule the
    // waits, as above.
    static std::unique_ptr<Printer> Open(const std::string& destination, PrinterStop stop = {},
                                         std::chrono::milliseconds limit = kDefaultPrinterTimeout);

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    // A printer that was not closed gives its job up quietly: nothing more
    // is sent, the command is stopped and reaped, no second report.
    ~Printer();

    // The stream to write to. A failure is remembered and reported by
    // Write or Close, an exception of `stop` rethrown by them.
    std::ostream& stream();
    // Writes bytes; raises FileError{kErrDeviceIo} when they cannot go.
    void Write(std::string_view bytes);
    // Sends what is buffered, closes the destination and waits for the
    // command to end; raises FileError{kErrDeviceIo} when any of it failed.
    void Close();

private:
    class Buffer;
    enum class Waited { kReady, kTimeUp, kStopped, kFailed };
    using Clock = std::chrono::steady_clock;

    Printer(int fd, pid_t child, int childFd, PrinterStop stop, std::chrono::milliseconds limit);

    // Sends the bytes, waiting as long as the destination allows; false
    // on a failure, after which nothing more is sent. Exceptions of
    // `stop_` are kept for Raise.
    bool Deliver(const char* data, std::size_t size);
    bool Send(const char* data, std::size_t size);
    // Waits until the descriptor is ready for `events` (none: until `most`
    // has passed), the time limit counted from `since` is up, or the job
    // is stopped.
    Waited Wait(int fd, short events, Clock::time_point since, std::chrono::milliseconds most);
    bool AskStop();
    // Waits for the command to end by itself; true for status 0.
    bool WaitForCommand();
    // Gives the job up: the command is stopped and reaped, the destination
    // closed. Asks nothing and waits only for the grace.
    void Abandon();
    [[noreturn]] void Raise();

    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    int fd_;
    pid_t child_;  // the command's process (and group), or -1
    int childFd_;  // a descriptor that becomes readable when it ends, or -1
    PrinterStop stop_;
    std::chrono::milliseconds limit_;
    std::chrono::milliseconds waitedSinceAsked_{0};
    bool failed_ = false;
    std::exception_ptr interruption_;  // what `stop_` threw
};

}  // namespace corvane
