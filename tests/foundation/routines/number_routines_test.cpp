/*
 * Tests the number routines that read flag texts, pick the larger int, test an amount against zero
 * with a tolerance, and round halves to the even neighbour.
 */
#include "foundation/routines/number_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberRoutines, FlagTexts)
{
    const struct {
        const char* text;
        int value;
    } cases[]
        = { { "0", 0 }, { "", 0 }, { "   ", 0 }, { "N", 0 }, { " n ", 0 }, { "1", 1 }, { "Y", 1 },
              { " y ", 1 }, { "no", -1 }, { "yes", -1 }, { "2", -1 }, { "01", -1 }, { "-1", -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FlagTextValue(c.text), c.value);
        EXPECT_EQ(IsFlagText(c.text), c.value != -1);
    }
}

TEST(NumberRoutines, LargerIntAndZeroTest)
{
    EXPECT_EQ(LargerInt(-5, -7), -5);
    EXPECT_EQ(LargerInt(3, 9), 9);
    EXPECT_EQ(LargerInt(-2147483647 - 1, 2147483647), 2147483647);
    // An amount whose size is at most 0.001 counts as zero, while 0.0011 does not.
    for (const double zero : { 0.0, 0.001, -0.001, 0.0009, -0.0 })
        EXPECT_TRUE(IsZero(zero)) << zero;
    for (const double amount : { 0.0011, -0.0011, 0.01, 1e9 })
        EXPECT_FALSE(IsZero(amount)) << amount;
}

} // namespace

TEST(NumberRoutines, RoundHalfEvenTakesHalvesToTheEvenNeighbour)
{
    const struct {
        double value;
        long long rounded;
    } cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 3.5, 4 }, { -0.5, 0 }, { -1.5, -2 },
        { -2.5, -2 }, { 2.4999, 2 }, { 2.5001, 3 }, { -2.6, -3 }, { 633.5, 634 }, { 7, 7 } };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}
