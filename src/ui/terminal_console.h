// The console on a real terminal, through ncursesw.
//
// The screen model is painted onto the terminal at the top-left corner, a
// cell at a time and only where it changed since the last paint; code page
// 437 bytes show as their Unicode glyphs and the sixteen text-mode colours
// (and blink) map onto the terminal's. Keys are decoded into the codes of
// the text-mode keyboard: one byte for an ordinary key, 0 and the scan code
// for an extended key.
#pragma once

#include <memory>
#include <string>

#include "ui/console.h"

namespace corvane {

// Thrown by PollKey and Pause once SIGTERM, SIGHUP or SIGINT has arrived.
// The handler only notes the signal; whoever catches this restores the
// terminal and ends the program (conventionally with status 128 + signal).
struct TerminalSignal {
    int signal;
};

class TerminalConsole : public Console {
public:
    // Takes over the terminal: UTF-8 locale, raw keys without echo, colours,
    // cursor hidden. Throws std::runtime_error when there is no terminal to
    // take over.
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Paints what changed, then waits up to about 10 ms for a key. Keys that
    // have no code are swallowed and reported as no key; so is everything
    // typed while the terminal is smaller than 80 x 25.
    std::string PollKey() override;
    // Paints what changed, then sleeps (not at all when the environment
    // variable CORVANE_PAUSE is "0"). Keys stay queued.
    void Pause(int seconds) override;

    // Gives the terminal back as it was found. Safe to call more than once;
    // the destructor, exit and std::terminate call it too.
    void Restore();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace corvane
