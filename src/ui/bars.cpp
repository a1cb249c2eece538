#include "ui/bars.h"

namespace corvane {

void DrawBarRows(Ui& u, std::string_view labels, std::string_view bar) {
    Screen& s = u.screen();
    const Colours frame = u.FrameColours();
    s.SetColour(frame.fg, frame.bg);
    if (!labels.empty()) {
        s.Locate(23, 1);
        s.Print(labels);
        s.NewLine();
    }
    s.Locate(24, 1);
    s.Print(bar);
}

void DrawHelpRows(Ui& u, const std::array<std::string, kHelpRows>& rows) {
    Screen& s = u.screen();
    s.SetColour(kMessageFg, kMessageBg);
    s.Locate(18, 1);
    for (const std::string& row : rows) s.Print(row);
}

}  // namespace corvane
