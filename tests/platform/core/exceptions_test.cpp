/*
 * Checks that narrowing an integer raises ERangeError when the value does not fit. It also checks
 * that this error, whether from narrowing or from a Currency sum, can be caught through the
 * Exception base class with its class name and message intact.
 */
#include "platform/core/checked_int.h"
#include "platform/core/currency.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// toWord keeps 0 to 65535 and toSmallInt keeps -32768 to 32767; one step past either end raises.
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

// A caller that catches the base class, as the error box does, learns what went wrong in the
// arithmetic below it: the class name and the message.
TEST(Exceptions, ARangeErrorFromArithmeticReachesACallerOfTheBaseClass)
{
    // 32767 is the largest value toSmallInt accepts, so adding one raises.
    const long long cellsInRow = 32767;
    const Currency balance = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    struct Case {
        const char* what;
        std::function<void()> arithmetic;
        const char* message;
    };
    const Case cases[] = {
        { "one cell more than 16 bits count", [&] { toSmallInt(cellsInRow + 1); },
            "Range check error" },
        { "a sum past the largest amount", [&] { (void)(balance + Currency::fromRaw(1)); },
            "Currency sum out of range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.arithmetic();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.className(), QStringLiteral("ERangeError"));
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
