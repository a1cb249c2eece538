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

    // Both bring the screen up to date first. A key is one byte for an
    // ordinary key, two bytes (0 and the scan code) for an extended key.
    //
    // The key that is there already, or empty at once when there is none.
    virtual std::string PollKey() = 0;
    // Waits for a key, at most `waitMs` milliseconds (a negative wait has no
    // limit), without waking meanwhile. Empty only when the time is up.
    virtual std::string WaitForKey(int waitMs) = 0;
    // Waits whole seconds; keys typed meanwhile stay queued.
    virtual void Pause(int seconds) = 0;

private:
    Screen screen_;
};

}  // namespace corvane
