// The foot of the screen: the help panel on rows 18 to 22, the labels of
// the keys on row 23 and the bar of what they do on row 24. What the rows
// say is the program's; here they are drawn.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace corvane {

inline constexpr int kHelpRows = 5;

// Row 23 blank up to the label of Esc, which stays.
inline const std::string kBlankLabels(66, ' ');
// Row 24 while a message waits for its key.
inline const std::string kContinueBar =
    "Press [ENTER] to continue.                                         Return      ";

// `labels` on row 23 (an empty text leaves the row as it is) and `bar` on
// row 24, both from column 1 in the frame colours.
void DrawBarRows(Ui& u, std::string_view labels, std::string_view bar);
// Rows 18 to 22 in the colours of messages.
void DrawHelpRows(Ui& u, const std::array<std::string, kHelpRows>& rows);

}  // namespace corvane
