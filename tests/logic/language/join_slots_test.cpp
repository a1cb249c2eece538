#include <gtest/gtest.h>

#include "logic/language/syntax.h"

namespace corvane::test {
namespace {

TEST(JoinSlots, ConcatenatesByStep) {
    Slots slots{};
    slots[1] = "~";
    slots[2] = "(x)";
    slots[3] = "~~";
    slots[9] = "~";
    slots[11] = "p";
    EXPECT_EQ(JoinSlots(slots, 1, 9, 2), "~~~~");
    EXPECT_EQ(JoinSlots(slots, 1, 3, 1), "~(x)~~");
    EXPECT_EQ(JoinSlots(slots, 11, 24, 1), "p");
    Slots saved{};
    saved[26] = "q";
    saved[34] = "~";
    EXPECT_EQ(JoinSlots(saved, 26, 39, 1), "q~");
    EXPECT_EQ(JoinSlots(saved, 26, 39, 8), "q~");
}

}  // namespace
}  // namespace corvane::test
