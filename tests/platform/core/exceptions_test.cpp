#include "platform/core/checked_int.h"

#include <gtest/gtest.h>

TEST(CheckedInt, NarrowsValuesThatFitAndRaisesOnOverflow)
{
    EXPECT_EQ(toWord(0), 0);
    EXPECT_EQ(toWord(65535), 65535);
    EXPECT_EQ(toSmallInt(-32768), -32768);
    EXPECT_EQ(toSmallInt(32767), 32767);
    EXPECT_THROW(toWord(-1), ERangeError);
    EXPECT_THROW(toWord(65536), ERangeError);
    EXPECT_THROW(toSmallInt(32768), ERangeError);
    EXPECT_THROW(toSmallInt(-32769), ERangeError);
}

TEST(Exceptions, CarryMessageAndClassName)
{
    try {
        throw EConvertError(QStringLiteral("Invalid Year (10000) in DaysInMonthOfYear"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Year (10000) in DaysInMonthOfYear"));
        EXPECT_EQ(e.className(), QStringLiteral("EConvertError"));
        EXPECT_STREQ(e.what(), "Invalid Year (10000) in DaysInMonthOfYear");
    }
}
