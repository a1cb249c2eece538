// The only doorway to the outside screen and keyboard.
#pragma once

#include <string>

#include "ui/screen.h"

namespace corvane {

class Console {
public:
    virtual ~Console() = default;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // One key if one is there: one byte for an ordinary key, two bytes
    // (0 and the scan code) for an extended key; empty when there is none.
    // A poll may wait a few milliseconds for input, so that a program that
    // polls in a loop does not spin; it also brings the screen up to date.
    virtual std::string PollKey() = 0;
    // Waits whole seconds; keys typed meanwhile stay queued.
    virtual void Pause(int seconds) = 0;

private:
    Screen screen_;
};

}  // namespace corvane
