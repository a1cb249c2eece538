#include "editor/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <streambuf>

#include "logic/files/file_error.h"
#include "ui/console.h"
#include "ui/screen_procs.h"

extern char** environ;

namespace corvane {

namespace {

using std::chrono::milliseconds;

// How often the keyboard is looked at while the printer waits.
constexpr milliseconds kAskInterval{100};
// How long a command that has been told to stop may take to end before it
// is killed.
constexpr milliseconds kStopGrace{1000};
// The pause before trying again a descriptor that poll(2) calls ready but
// that takes nothing (a device without a poll of its own).
constexpr milliseconds kBackOff{10};
// How often the end of the command is looked for when the system cannot
// tell it through a descriptor.
constexpr milliseconds kExitPoll{10};
// No limit, as poll(2) reads it.
constexpr milliseconds kForever{-1};

[[noreturn]] void DeviceError() { throw FileError{kErrDeviceIo, {}}; }

milliseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

// The shorter of two waits, -1 standing for no limit.
milliseconds Shorter(milliseconds a, milliseconds b) {
    if (a < milliseconds{0}) return b;
    if (b < milliseconds{0}) return a;
    return std::min(a, b);
}

// While it lives, a write to a command that has gone away fails with EPIPE
// and raises no SIGPIPE, whatever the process does with the signal; one
// that such a write left pending is taken back. Only SIGPIPE is held.
class BrokenPipeHeld {
public:
    BrokenPipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~BrokenPipeHeld() {
        if (brokenPipe && !wasPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

    bool brokenPipe = false;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

// One write(2); the error, when there is one, stays in errno.
ssize_t WriteOnce(int fd, const char* data, std::size_t size) {
    BrokenPipeHeld held;
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    held.brokenPipe = written < 0 && error == EPIPE;
    errno = error;
    return written;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// A descriptor that becomes readable when the process ends, or -1 where
// the system has none.
int ExitDescriptor(pid_t child) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, child, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)child;
#endif
    return -1;
}

// Runs `/bin/sh -c command` in a process group of its own, with its input
// from a new pipe and its output and errors to /dev/null. The write end of
// the pipe, not blocking, or -1.
int StartCommand(const std::string& command, pid_t& child) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    const int started = ::posix_spawn(&child, "/bin/sh", &actions, &attributes,
                                      const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (started != 0 || ::fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
        ::close(ends[1]);
        if (started == 0) {
            ::kill(-child, SIGKILL);
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        return -1;
    }
    return ends[1];
}

// Opens a path for writing at its end. Opening does not wait: a FIFO that
// nobody reads fails at once (ENXIO), a device that is not ready as well.
// A regular file or a block device is then written as usual; a FIFO or a
// character device stays non-blocking, and the printer waits for it with
// poll(2).
int OpenPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return -1;
    }
    if (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace

// A buffered stream over the printer that remembers a failure.
class Printer::Buffer : public std::streambuf {
public:
    explicit Buffer(Printer& printer) : printer_(printer) { setp(space_, space_ + sizeof space_); }

    // Sends what is buffered; false when the printer has failed.
    bool Flush() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        setp(space_, space_ + sizeof space_);
        return printer_.Deliver(space_, size);
    }

protected:
    int_type overflow(int_type ch) override {
        if (!Flush()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    // A large piece goes out directly, after what is buffered.
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        if (size < static_cast<std::streamsize>(sizeof space_)) return std::streambuf::xsputn(data, size);
        if (!Flush() || !printer_.Deliver(data, static_cast<std::size_t>(size))) return 0;
        return size;
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    Printer& printer_;
    char space_[4096];
};

std::string PrinterDestination() {
    const char* value = std::getenv("CORVANE_PRINTER");
    if (value == nullptr || *value == '\0') return "|lp";
    return value;
}

milliseconds PrinterTimeout() {
    const char* value = std::getenv("CORVANE_PRINTER_TIMEOUT");
    if (value == nullptr || *value == '\0') return kDefaultPrinterTimeout;
    const char* end = value + std::strlen(value);
    double seconds = 0;
    const auto [rest, error] = std::from_chars(value, end, seconds, std::chars_format::fixed);
    // A day is more than any printer needs; beyond it, or below 0, the
    // value is taken for a slip.
    if (error != std::errc{} || rest != end || !(seconds >= 0 && seconds <= 86400.0)) return kDefaultPrinterTimeout;
    // A limit too short for a millisecond is still a limit.
    return milliseconds(static_cast<milliseconds::rep>(std::ceil(seconds * 1000.0)));
}

PrinterStop EscStopsPrinting(Console& console) {
    return [&console] { return console.PollKey() == std::string(1, static_cast<char>(kKeyEsc)); };
}

std::unique_ptr<Printer> Printer::Open(Console& console) {
    return Open(PrinterDestination(), EscStopsPrinting(console), PrinterTimeout());
}

std::unique_ptr<Printer> Printer::Open(const std::string& destination, PrinterStop stop, milliseconds limit) {
    if (!destination.empty() && destination.front() == '|') {
        const std::string command = destination.substr(1);
        // A shell given nothing to run succeeds at once and prints nothing.
        if (IsBlank(command)) DeviceError();
        pid_t child = -1;
        const int fd = StartCommand(command, child);
        if (fd < 0) DeviceError();
        return std::unique_ptr<Printer>(new Printer(fd, child, ExitDescriptor(child), std::move(stop), limit));
    }
    const int fd = OpenPath(destination);
    if (fd < 0) DeviceError();
    return std::unique_ptr<Printer>(new Printer(fd, -1, -1, std::move(stop), limit));
}

Printer::Printer(int fd, pid_t child, int childFd, PrinterStop stop, milliseconds limit)
    : buffer_(std::make_unique<Buffer>(*this)),
      stream_(std::make_unique<std::ostream>(buffer_.get())),
      fd_(fd),
      child_(child),
      childFd_(childFd),
      stop_(std::move(stop)),
      limit_(limit) {}

Printer::~Printer() { Abandon(); }

std::ostream& Printer::stream() { return *stream_; }

void Printer::Write(std::string_view bytes) {
    if (!buffer_->Flush() || !Deliver(bytes.data(), bytes.size())) Raise();
}

void Printer::Close() {
    if (fd_ < 0 && child_ < 0) {
        if (failed_) Raise();
        return;
    }
    if (!buffer_->Flush()) {
        Abandon();
        Raise();
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    bool sound = closed == 0 || errno == EINTR;
    if (child_ >= 0) sound = WaitForCommand() && sound;
    if (!sound) {
        failed_ = true;
        Abandon();
        Raise();
    }
}

void Printer::Raise() {
    if (interruption_) std::rethrow_exception(interruption_);
    DeviceError();
}

bool Printer::Deliver(const char* data, std::size_t size) {
    if (failed_) return false;
    try {
        if (Send(data, size)) return true;
    } catch (...) {
        interruption_ = std::current_exception();
        failed_ = true;
        Abandon();
        return false;
    }
    failed_ = true;
    return false;
}

bool Printer::Send(const char* data, std::size_t size) {
    Clock::time_point since = Clock::now();  // the last progress
    bool calledReady = false;  // poll(2) has just called the descriptor ready
    while (size > 0) {
        const ssize_t written = WriteOnce(fd_, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
            since = Clock::now();
            calledReady = false;
            continue;
        }
        Waited waited = Waited::kFailed;
        if (written < 0 && errno == EINTR) {
            waited = AskStop() ? Waited::kStopped : Waited::kReady;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waited = calledReady ? Wait(-1, 0, since, kBackOff) : Wait(fd_, POLLOUT, since, kForever);
            calledReady = !calledReady;
        }
        if (waited == Waited::kReady) continue;
        // Given up or failed: the command is told to stop at once.
        Abandon();
        return false;
    }
    return true;
}

bool Printer::AskStop() {
    waitedSinceAsked_ = milliseconds{0};
    return stop_ && stop_();
}

Printer::Waited Printer::Wait(int fd, short events, Clock::time_point since, milliseconds most) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        milliseconds left = most < milliseconds{0} ? kForever : most - Since(start);
        if (most >= milliseconds{0} && left <= milliseconds{0}) return Waited::kReady;
        if (limit_ > milliseconds{0}) {
            const milliseconds beforeLimit = limit_ - Since(since);
            if (beforeLimit <= milliseconds{0}) return Waited::kTimeUp;
            left = Shorter(left, beforeLimit);
        }
        if (stop_) {
            if (waitedSinceAsked_ >= kAskInterval) {
                if (AskStop()) return Waited::kStopped;
                continue;
            }
            left = Shorter(left, kAskInterval - waitedSinceAsked_);
        }
        pollfd watched{fd, events, 0};
        const Clock::time_point before = Clock::now();
        const int ready = ::poll(&watched, fd >= 0 ? 1 : 0, static_cast<int>(left.count()));
        const int error = errno;
        waitedSinceAsked_ += Since(before);
        if (ready > 0) return Waited::kReady;
        if (ready < 0) {
            if (error != EINTR) return Waited::kFailed;
            // A signal: whatever the console makes of it is heard now.
            if (AskStop()) return Waited::kStopped;
        }
    }
}

bool Printer::WaitForCommand() {
    const Clock::time_point since = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child_, &status, WNOHANG);
        if (ended == child_) {
            child_ = -1;
            if (childFd_ >= 0) ::close(childFd_);
            childFd_ = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0 && errno != EINTR) {
            // Not ours to wait for any more: nothing is known of how it ended.
            child_ = -1;
            return false;
        }
        const Waited waited = childFd_ >= 0 ? Wait(childFd_, POLLIN, since, kForever) : Wait(-1, 0, since, kExitPoll);
        if (waited != Waited::kReady) return false;
    }
}

void Printer::Abandon() {
    if (child_ >= 0) ::kill(-child_, SIGTERM);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (child_ < 0) return;
    // The command is left unreaped while it has its grace, so that its
    // process group cannot be taken by another before the last SIGKILL.
    const Clock::time_point start = Clock::now();
    for (;;) {
        siginfo_t info{};
        const int checked = ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT);
        if (checked < 0 && errno != EINTR) break;
        if (checked == 0 && info.si_pid == child_) break;
        const milliseconds left = kStopGrace - Since(start);
        if (left <= milliseconds{0}) break;
        pollfd watched{childFd_, POLLIN, 0};
        const milliseconds slice = childFd_ >= 0 ? left : std::min(left, kExitPoll);
        ::poll(&watched, childFd_ >= 0 ? 1 : 0, static_cast<int>(slice.count()));
    }
    // Whatever is left of the group goes.
    ::kill(-child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (childFd_ >= 0) ::close(childFd_);
    childFd_ = -1;
}

}  // namespace corvane
