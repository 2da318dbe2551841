#include "platform/core/classic_random.h"

#include <gtest/gtest.h>

// The recurrence state * 134775813 + 1 (mod 2^32), a draw below n being (state * n) >> 32 of
// the advanced state; seeding takes the integer's bits.
TEST(ClassicRandom, FollowsTheClassicRecurrence)
{
    ClassicRandom generator(0);
    EXPECT_EQ(generator.below(10), 0u); // state 1
    EXPECT_EQ(generator.state(), 1u);
    EXPECT_EQ(generator.below(1000), 31u); // state 134775814
    EXPECT_EQ(generator.state(), 134775814u);

    ClassicRandom negative(-1);
    EXPECT_EQ(negative.state(), 0xFFFFFFFFu);
    EXPECT_EQ(negative.below(0x10000), 0xF7F7u); // state 0xF7F77BFC
    EXPECT_EQ(negative.below(0), 0u);

    // Seeding again starts the same sequence again.
    negative.seed(-1);
    EXPECT_EQ(negative.below(0x10000), 0xF7F7u);
}
