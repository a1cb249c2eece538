// The printer: a file written to the end, or a command the bytes are piped
// into, and every failure the device error.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "files/file_error.h"
#include "files/printer.h"
#include "support/session.h"

namespace corvane::test {
namespace {

// The code of the file error that Open, the writes or Close raised; 0 when
// the bytes went through.
int Print(const std::string& destination, const std::string& bytes) {
    try {
        auto printer = Printer::Open(destination);
        printer->stream() << bytes;
        printer->Close();
    } catch (const FileError& e) {
        return e.code;
    }
    return 0;
}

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
}

TEST(Printer, TheDestinationComesFromTheEnvironment) {
    TempDir dir;
    ::setenv("CORVANE_PRINTER", "envfile", 1);
    EXPECT_EQ(PrinterDestination(), "envfile");
    {
        auto printer = Printer::Open();
        printer->Write("via env");
        printer->Close();
    }
    EXPECT_EQ(ReadFile("envfile"), "via env");
    ::unsetenv("CORVANE_PRINTER");
    EXPECT_EQ(PrinterDestination(), "|lp");
    ::setenv("CORVANE_PRINTER", "", 1);
    EXPECT_EQ(PrinterDestination(), "|lp");
    ::unsetenv("CORVANE_PRINTER");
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
    };
    for (const auto& c : cases) EXPECT_EQ(Print(c.destination, c.bytes), kErrDeviceIo) << c.destination;
}

TEST(Printer, APrinterLeftByAFailureClosesQuietly) {
    TempDir dir;
    {
        auto printer = Printer::Open("|cat > left");
        printer->stream() << "half";
        // Destroyed without Close, as when a failure ends the command.
    }
    EXPECT_EQ(ReadFile("left"), "half");
}

}  // namespace
}  // namespace corvane::test
