// corvane [SYSTEM] [FOREGROUND [BACKGROUND]]
#include <cstdio>
#include <exception>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "ui/terminal_console.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (commandLine == "--help") {
        std::fputs(corvane::UsageText().c_str(), stdout);
        return 0;
    }
    if (commandLine == "--version") {
        std::puts(corvane::programTitle.c_str());
        return 0;
    }
    try {
        corvane::TerminalConsole console;
        corvane::Program program(console);
        try {
            corvane::Startup(program, commandLine);
        } catch (const corvane::TerminalSignal& signal) {
            console.Restore();
            return 128 + signal.signal;
        } catch (const std::exception& e) {
            console.Restore();
            std::fprintf(stderr, "corvane: %s\n", e.what());
            return 1;
        }
        console.Restore();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane: %s\n", e.what());
        return 1;
    }
    return 0;
}
