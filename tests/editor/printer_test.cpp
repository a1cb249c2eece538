// The printer: a file written to the end, or a command the bytes are piped
// into, every failure the device error, and no wait that the user cannot
// end.
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "editor/printer.h"
#include "logic/files/file_error.h"
#include "support/script_console.h"
#include "support/session.h"

namespace corvane::test {
namespace {

using std::chrono::milliseconds;

// The code of the file error that Open, the writes or Close raised; 0 when
// the bytes went through.
int Print(const std::string& destination, const std::string& bytes, PrinterStop stop = {},
          milliseconds limit = kDefaultPrinterTimeout) {
    try {
        auto printer = Printer::Open(destination, std::move(stop), limit);
        printer->stream() << bytes;
        printer->Close();
    } catch (const FileError& e) {
        return e.code;
    }
    return 0;
}

// True when this process has no child at all, running or a zombie.
bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// A command that never reads and would end well by itself after 30
// seconds: a printer that gave it up too late or not at all succeeds.
const std::string kNeverReads = "|exec sleep 30";
// More than a pipe holds: the printer has to wait for the command to read.
const std::string kBigJob(1 << 20, 'z');

// An environment variable for as long as a test runs.
struct Variable {
    const char* name;
    Variable(const char* n, const char* value) : name(n) {
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Variable() { ::unsetenv(name); }
};

TEST(Printer, AFileIsWrittenToTheEnd) {
    TempDir dir;
    { std::ofstream("lpt", std::ios::binary) << "old\r\n"; }
    ASSERT_EQ(Print("lpt", std::string("a\r\n\0b\x0c", 6)), 0);
    ASSERT_EQ(Print("lpt", "c\r\n"), 0);
    EXPECT_EQ(ReadFile("lpt"), std::string("old\r\na\r\n\0b\x0c" "c\r\n", 14));
}

TEST(Printer, ACommandGetsTheBytesAndItsOutputStaysOffTheScreen) {
    TempDir dir;
    // The command's own output goes nowhere; what it is told to write
    // arrives whole, larger than any one buffer.
    const std::string big(100000, 'x');
    ASSERT_EQ(Print("|echo noise; echo more >&2; cat > piped", big + "\r\n"), 0);
    EXPECT_EQ(ReadFile("piped"), big + "\r\n");
    EXPECT_TRUE(NoChildLeft());
}

TEST(Printer, TheDestinationComesFromTheEnvironment) {
    TempDir dir;
    {
        const Variable printer("CORVANE_PRINTER", "envfile");
        EXPECT_EQ(PrinterDestination(), "envfile");
        ScriptConsole console;
        auto p = Printer::Open(console);
        p->Write("via env");
        p->Close();
    }
    EXPECT_EQ(ReadFile("envfile"), "via env");
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const Variable printer("CORVANE_PRINTER", unset);
        EXPECT_EQ(PrinterDestination(), "|lp");
    }
}

TEST(Printer, TheTimeLimitComesFromTheEnvironmentInSeconds) {
    const struct {
        const char* value;
        long long ms;
    } cases[] = {
        {nullptr, 30000}, {"", 30000},    {"5", 5000},      {"0.25", 250},   {"0", 0},
        {"0.0001", 1},    {"86400", 86400000}, {"86401", 30000}, {"-1", 30000},  {"abc", 30000},
        {"5s", 30000},    {" 5", 30000},  {"1e3", 30000},   {"nan", 30000},  {"inf", 30000},
    };
    for (const auto& c : cases) {
        const Variable timeout("CORVANE_PRINTER_TIMEOUT", c.value);
        EXPECT_EQ(PrinterTimeout().count(), c.ms) << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST(Printer, EveryFailureIsTheDeviceError) {
    TempDir dir;
    // No handler for SIGPIPE here: the printer needs none for a write to a
    // command that has gone away to be the device error.
    std::signal(SIGPIPE, SIG_DFL);
    const struct {
        const char* destination;
        std::string bytes;
    } cases[] = {
        {"no-such-dir/lpt", "x"},                    // cannot be opened
        {"|false", "x"},                             // exits non-zero
        {"|cat > /dev/null; exit 3", "x"},           // reads all, then fails
        {"|exit 0", std::string(1 << 20, 'y')},      // goes away unread: the writes fail
        {"|kill -9 $$", "x"},                        // ends by a signal
        {"/dev/full", "x"},                          // the device refuses the bytes
        {"|", "x"},                                  // no command
        {"| \t ", "x"},                              // a blank one
    };
    for (const auto& c : cases) EXPECT_EQ(Print(c.destination, c.bytes), kErrDeviceIo) << c.destination;
    EXPECT_TRUE(NoChildLeft());
}

// Opens the FIFO for reading after `patience`, unless told before that it
// is not needed: a printer that waits in its open then goes on and prints,
// and the test fails instead of hanging.
class LateReader {
public:
    LateReader(std::string path, milliseconds patience)
        : thread_([this, path = std::move(path), patience] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (wake_.wait_for(lock, patience, [this] { return done_; })) return;
              const int fd = ::open(path.c_str(), O_RDONLY);
              char sink[4096];
              while (fd >= 0 && ::read(fd, sink, sizeof sink) > 0) {
              }
              if (fd >= 0) ::close(fd);
          }) {}
    ~LateReader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

TEST(Printer, AFifoThatNobodyReadsIsTheDeviceErrorAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const LateReader watchdog("fifo", milliseconds(10000));
    EXPECT_EQ(Print("fifo", "x"), kErrDeviceIo);
}

TEST(Printer, ALargeJobToASlowReaderCompletesThoughItTakesLongerThanTheLimit) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    // The reader is there before the printer opens the FIFO, and reads a
    // piece now and then: the whole job lasts longer than the time limit,
    // but no pause in it does.
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string job;
    for (int i = 0; i < (4 << 20) / 16; ++i) job += "0123456789abcde\n";
    std::string received;
    std::unique_ptr<Printer> printer = Printer::Open("fifo", {}, milliseconds(1000));
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    std::thread slow([&] {
        char piece[65536];
        for (;;) {
            const ssize_t got = ::read(reader, piece, sizeof piece);
            if (got <= 0) break;
            received.append(piece, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(milliseconds(20));
        }
    });
    int code = 0;
    try {
        printer->Write(job);
        printer->Close();
    } catch (const FileError& e) {
        code = e.code;
    }
    printer.reset();  // the end of the FIFO for the reader in any case
    slow.join();
    ::close(reader);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(received == job) << received.size() << " of " << job.size() << " bytes";
}

TEST(Printer, ALargeJobToACommandArrivesWholeWhileTheKeyboardIsWatched) {
    TempDir dir;
    ScriptConsole console;
    console.Idle(1000000);  // keys are looked for while the printer waits; none comes
    std::string job;
    for (int i = 0; i < 5 * 1024 * 1024; ++i) job += static_cast<char>(i * 7 % 251);
    ASSERT_EQ(Print("|cat > piped", job, EscStopsPrinting(console), milliseconds(0)), 0);
    EXPECT_TRUE(ReadFile("piped") == job);
    EXPECT_TRUE(NoChildLeft());
}

// How a job is handed over: in one Write, through the stream, or small
// enough to be all sent before the printer has to wait for the command to
// end.
enum class Handing { kWrite, kStream, kSmall };

// Runs a job on a command that never reads, ended by `stop` or `limit`.
int Stalled(Handing handing, const std::string& destination, PrinterStop stop, milliseconds limit) {
    try {
        auto printer = Printer::Open(destination, std::move(stop), limit);
        if (handing == Handing::kWrite) printer->Write(kBigJob);
        if (handing == Handing::kStream) printer->stream() << kBigJob;
        if (handing == Handing::kSmall) printer->Write("x\r\n");
        printer->Close();
    } catch (const FileError& e) {
        return e.code;
    }
    return 0;
}

TEST(Printer, EscGivesUpAJobThatTheCommandDoesNotTake) {
    TempDir dir;
    const struct {
        Handing handing;
        const char* destination;
    } cases[] = {
        {Handing::kWrite, kNeverReads.c_str()},
        {Handing::kStream, kNeverReads.c_str()},
        {Handing::kSmall, kNeverReads.c_str()},
        // Deaf to SIGTERM: killed after its grace.
        {Handing::kSmall, "|trap '' TERM; exec sleep 30"},
    };
    for (const auto& c : cases) {
        ScriptConsole console;
        console.Idle(2);
        console.Keys({"x", kEsc});  // any other key is dropped
        // Without a time limit, only Esc can end the wait early.
        EXPECT_EQ(Stalled(c.handing, c.destination, EscStopsPrinting(console), milliseconds(0)), kErrDeviceIo)
            << c.destination << " " << static_cast<int>(c.handing);
        EXPECT_EQ(console.KeysLeft(), 0u);
        EXPECT_TRUE(NoChildLeft()) << c.destination << " " << static_cast<int>(c.handing);
    }
}

TEST(Printer, TheTimeLimitGivesUpAJobThatTheCommandDoesNotTake) {
    TempDir dir;
    for (const Handing handing : {Handing::kWrite, Handing::kStream, Handing::kSmall}) {
        EXPECT_EQ(Stalled(handing, kNeverReads, {}, milliseconds(200)), kErrDeviceIo) << static_cast<int>(handing);
        EXPECT_TRUE(NoChildLeft());
    }
}

// What the console throws for a signal, as far as the printer can tell.
struct Interrupted {};

TEST(Printer, WhatTheStopThrowsReachesTheCallerAndTheCommandIsReaped) {
    TempDir dir;
    for (const Handing handing : {Handing::kWrite, Handing::kStream, Handing::kSmall}) {
        bool thrown = false;
        try {
            Stalled(handing, kNeverReads, [] () -> bool { throw Interrupted{}; }, milliseconds(0));
        } catch (const Interrupted&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown) << static_cast<int>(handing);
        EXPECT_TRUE(NoChildLeft()) << static_cast<int>(handing);
    }
}

std::atomic<bool> gSignalled{false};
void NoteSignal(int) { gSignalled = true; }

TEST(Printer, ASignalArrivesWhileThePrinterWaits) {
    TempDir dir;
    // As the terminal console does it: a handler that only notes the
    // signal, without SA_RESTART, and a poll that throws once it is noted.
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    gSignalled = false;
    const pthread_t waiting = ::pthread_self();
    std::thread sender([waiting] {
        std::this_thread::sleep_for(milliseconds(200));
        ::pthread_kill(waiting, SIGUSR1);
    });
    bool thrown = false;
    try {
        Stalled(Handing::kWrite, kNeverReads, [] {
            if (gSignalled) throw Interrupted{};
            return false;
        }, milliseconds(0));
    } catch (const Interrupted&) {
        thrown = true;
    }
    sender.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(NoChildLeft());
}

TEST(Printer, APrinterLeftWithoutCloseStopsItsCommand) {
    TempDir dir;
    {
        auto printer = Printer::Open(kNeverReads);
        printer->stream() << "half";
        // Destroyed without Close, as when a failure ends the command.
    }
    EXPECT_TRUE(NoChildLeft());
}

TEST(Printer, TheWholeProcessGroupOfAGivenUpCommandIsStopped) {
    TempDir dir;
    // Orphans of the command come to this process, which can then tell how
    // they ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Esc once the command has started the process it waits for.
    const PrinterStop escOnceStarted = [] { return std::filesystem::exists("started"); };
    EXPECT_EQ(Print("|sleep 30 & echo $! > bg; mv bg started; wait", "x", escOnceStarted, milliseconds(0)),
              kErrDeviceIo);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::ifstream in("started");
    pid_t background = 0;
    ASSERT_TRUE(in >> background);
    int status = 0;
    ASSERT_EQ(::waitpid(background, &status, 0), background);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the background process ended by itself";
    EXPECT_TRUE(NoChildLeft());
}

}  // namespace
}  // namespace corvane::test
