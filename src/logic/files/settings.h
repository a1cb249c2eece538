// The user's settings: print layout, colours, printer and system name.
#pragma once

#include <string>

namespace corvane {

struct Settings {
    int leftMargin = 5;
    int margin1 = 45;
    int margin2 = 25;
    int linesPerPage = 54;
    int colour1 = 0;  // foreground of normal text, frames and bars
    int colour2 = 7;  // background of normal text, frames and bars
    std::string printerSetup;
    std::string printerControl;
    std::string systemName = "23-AXIOM";

    bool operator==(const Settings&) const = default;
};

}  // namespace corvane
