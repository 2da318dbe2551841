// How the columns of a grid share its width, as properties over many random grids.
#include "platform/widgets/column_widths.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <numeric>

namespace {

int sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

TEST(ColumnWidths, EveryColumnShowsItsContentWhenAllFitAndTheCutOnesOnlyWhenNoneCan)
{
    QRandomGenerator random(20261213);
    constexpr int kMinimum = 20;
    for (int round = 0; round < 5000; ++round) {
        const int columns = random.bounded(1, 12);
        std::vector<int> needs, shares;
        for (int i = 0; i < columns; ++i) {
            needs.push_back(random.bounded(kMinimum, 400));
            shares.push_back(random.bounded(0, 60));
        }
        const int available = random.bounded(50, 2000);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << columns
                                        << " columns needing " << sum(needs) << " in " << available);
        const std::vector<int> widths = shareColumnWidths(needs, shares, available, kMinimum);
        ASSERT_EQ(widths.size(), needs.size()); // the columns keep their order below
        if (sum(needs) <= available) {
            EXPECT_EQ(sum(widths), available) << "the columns fill the grid";
            for (int i = 0; i < columns; ++i)
                EXPECT_GE(widths[i], needs[i]) << "column " << i;
            continue;
        }
        // Too little room: the columns that keep their content need no more than any cut one
        // gets, the cut ones share alike, and the room is used up.
        int widestKept = 0, narrowestCut = INT_MAX, widestCut = 0;
        for (int i = 0; i < columns; ++i) {
            EXPECT_LE(widths[i], needs[i]) << "column " << i;
            EXPECT_GE(widths[i], std::min(needs[i], kMinimum)) << "column " << i;
            if (widths[i] == needs[i]) {
                widestKept = std::max(widestKept, needs[i]);
            } else {
                narrowestCut = std::min(narrowestCut, widths[i]);
                widestCut = std::max(widestCut, widths[i]);
            }
        }
        EXPECT_LE(widestCut - narrowestCut, 1);
        // (A column needing one pixel more than the cut ones may get it from the rounding.)
        if (narrowestCut > kMinimum) {
            EXPECT_EQ(sum(widths), available);
            EXPECT_LE(widestKept, widestCut + 1);
        }
    }
}

TEST(ColumnWidths, TheSpareRoomGoesByShare)
{
    EXPECT_EQ(shareColumnWidths({ 30, 40, 50 }, { 1, 0, 3 }, 200, 10),
        (std::vector<int>{ 50, 40, 110 }));
    // No shares at all: the last column takes the room.
    EXPECT_EQ(shareColumnWidths({ 30, 40 }, { 0, 0 }, 100, 10), (std::vector<int>{ 30, 70 }));
    // The narrow columns keep their content, the two wide ones share what is left.
    EXPECT_EQ(shareColumnWidths({ 30, 300, 40, 500 }, { 5, 5, 5, 5 }, 300, 10),
        (std::vector<int>{ 30, 115, 40, 115 }));
}

} // namespace
