#include "ui/bars.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/ui_bench.h"

namespace corvane::test {
namespace {

TEST(Bars, TheBarRowsAreInTheFrameColours) {
    UiBench b;
    b.ui.frame = {14, 1};
    DrawBarRows(b.ui, "[F1] labels", "Bar of the keys");
    EXPECT_EQ(b.Row(23).substr(0, 12), "[F1] labels ");
    EXPECT_EQ(b.Row(24).substr(0, 16), "Bar of the keys ");
    EXPECT_EQ(b.screen().At(23, 2).fg, 14);
    EXPECT_EQ(b.screen().At(24, 2).bg, 1);
    EXPECT_EQ(b.screen().Row(), 24);  // the output position after the bar
    EXPECT_EQ(b.screen().Col(), 16);
}

TEST(Bars, NoLabelsLeaveRow23AsItIs) {
    UiBench b;
    DrawBarRows(b.ui, "old labels", "old bar");
    const std::string labels = b.screen().RowText(23);
    DrawBarRows(b.ui, {}, "new bar");
    EXPECT_EQ(b.screen().RowText(23), labels);
    EXPECT_EQ(b.Row(24).substr(0, 8), "new bar ");
}

TEST(Bars, TheHelpRowsFillRows18To22InTheColoursOfMessages) {
    UiBench b;
    b.screen().SetColour(15, 4);
    b.screen().Locate(17, 1);
    b.screen().Print("above");
    b.screen().Locate(23, 1);
    b.screen().Print("below");
    std::array<std::string, kHelpRows> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::string(80, static_cast<char>('a' + i));
    DrawHelpRows(b.ui, rows);
    for (int row = 18; row <= 22; ++row) {
        EXPECT_EQ(b.screen().RowText(row), rows[static_cast<std::size_t>(row - 18)]) << row;
        EXPECT_EQ(b.screen().At(row, 40).fg, kMessageFg) << row;
        EXPECT_EQ(b.screen().At(row, 40).bg, kMessageBg) << row;
    }
    EXPECT_EQ(b.Row(17).substr(0, 5), "above");
    EXPECT_EQ(b.Row(23).substr(0, 5), "below");
}

}  // namespace
}  // namespace corvane::test
