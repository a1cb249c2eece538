#include "logic/language/text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Text, ReplaceCharReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceChar("(p\x1A(q\x1Ap))", '\x1A', '>'), "(p>(q>p))");
    EXPECT_EQ(ReplaceChar("pp", 'p', 'q'), "qq");
    EXPECT_EQ(ReplaceChar("", 'p', 'q'), "");
}

TEST(Text, NumbersAndTextsAreRightAlignedAndNeverCut) {
    EXPECT_EQ(Padded(7, 4), "   7");
    EXPECT_EQ(Padded(-12, 4), " -12");
    EXPECT_EQ(Padded(12345, 3), "12345");
    EXPECT_EQ(RightAligned("ab", 4), "  ab");
    EXPECT_EQ(RightAligned("abcdef", 4), "abcdef");
}

TEST(Text, MidAndRightCountFromOne) {
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 0, 2), "ab");
    EXPECT_EQ(Mid("abc", 4, 1), "");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadRight("abcdef", 3), "abc");
}

}  // namespace
}  // namespace corvane
