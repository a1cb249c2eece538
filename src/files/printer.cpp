#include "files/printer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <streambuf>

#include "files/file_error.h"

extern char** environ;

namespace corvane {

namespace {

[[noreturn]] void DeviceError() { throw FileError{kErrDeviceIo, {}}; }

// While it lives, a write to a command that has gone away fails with EPIPE
// and raises no SIGPIPE, whatever the process does with the signal; one
// that such a write left pending is taken back.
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

// Writes all of the bytes to the descriptor; false on any failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    BrokenPipeHeld held;
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            held.brokenPipe = errno == EPIPE;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Waits for the command; true when it ended by itself with status 0.
bool WaitForCommand(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `/bin/sh -c command` with its input from a new pipe and its output
// and errors to /dev/null. The write end of the pipe, or -1.
int StartCommand(const std::string& command, pid_t& child) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    const int started = ::posix_spawn(&child, "/bin/sh", &actions, nullptr,
                                      const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (started != 0) {
        ::close(ends[1]);
        return -1;
    }
    return ends[1];
}

}  // namespace

// A buffered stream over the descriptor that remembers a failed write.
class Printer::Buffer : public std::streambuf {
public:
    explicit Buffer(int fd) : fd_(fd) { setp(space_, space_ + sizeof space_); }
    ~Buffer() override { CloseDescriptor(); }

    bool failed() const { return failed_; }
    bool Flush() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        if (size > 0 && !failed_ && !WriteAll(fd_, pbase(), size)) failed_ = true;
        setp(space_, space_ + sizeof space_);
        return !failed_;
    }
    // Closes the descriptor; false when the close failed.
    bool CloseDescriptor() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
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
    int sync() override { return Flush() ? 0 : -1; }

private:
    int fd_;
    bool failed_ = false;
    char space_[4096];
};

std::string PrinterDestination() {
    const char* value = std::getenv("CORVANE_PRINTER");
    if (value == nullptr || *value == '\0') return "|lp";
    return value;
}

std::unique_ptr<Printer> Printer::Open() { return Open(PrinterDestination()); }

std::unique_ptr<Printer> Printer::Open(const std::string& destination) {
    if (!destination.empty() && destination.front() == '|') {
        pid_t child = -1;
        const int fd = StartCommand(destination.substr(1), child);
        if (fd < 0) DeviceError();
        return std::unique_ptr<Printer>(new Printer(fd, child));
    }
    const int fd = ::open(destination.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) DeviceError();
    return std::unique_ptr<Printer>(new Printer(fd, -1));
}

Printer::Printer(int fd, int child)
    : buffer_(std::make_unique<Buffer>(fd)), stream_(std::make_unique<std::ostream>(buffer_.get())), child_(child) {}

Printer::~Printer() {
    if (closed_) return;
    buffer_->Flush();
    buffer_->CloseDescriptor();
    if (child_ >= 0) WaitForCommand(child_);
}

std::ostream& Printer::stream() { return *stream_; }

void Printer::Write(std::string_view bytes) {
    stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (buffer_->failed()) DeviceError();
}

void Printer::Close() {
    if (closed_) return;
    closed_ = true;
    bool sound = buffer_->Flush();
    sound = buffer_->CloseDescriptor() && sound;
    if (child_ >= 0) sound = WaitForCommand(child_) && sound;
    if (!sound) DeviceError();
}

}  // namespace corvane
