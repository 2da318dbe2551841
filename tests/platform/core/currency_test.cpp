// Money as ten-thousandths: exact sums, the text of an amount and the range check.
#include "platform/core/currency.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A cent is 100 raw units, so 100000 of them add up to 10,000,000 raw, shown as "1,000.00", while
// the double sum drifts.
TEST(Currency, ManySmallAmountsAddUpExactly)
{
    Currency sum;
    double floatSum = 0;
    for (int i = 0; i < 100000; ++i) {
        sum += Currency::fromDouble(0.01);
        floatSum += 0.01;
    }
    EXPECT_EQ(sum.raw(), 10000000);
    EXPECT_EQ(sum.toText(), QStringLiteral("1,000.00"));
    EXPECT_NE(floatSum, 1000.0) << "the float sum drifts; the currency sum does not";
}

TEST(Currency, FromDoubleRoundsHalvesAwayFromZero)
{
    // 1.23455 is 12345.5 raw units, which rounds away from zero to 12346 on either sign; 1e300 is
    // past the 64-bit range and raises.
    EXPECT_EQ(Currency::fromDouble(1.23455).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-1.23455).raw(), -12346);
    EXPECT_EQ(Currency::fromDouble(8.875).raw(), 88750);
    EXPECT_THROW(Currency::fromDouble(1e300), ERangeError);
}

TEST(Currency, TextHasTwoDecimalsAndThousands)
{
    const struct {
        std::int64_t raw;
        const char* text;
    } cases[] = {
        { 0, "0.00" },
        { -40, "0.00" }, // rounds to zero: no minus sign
        { 50, "0.01" },
        { -50, "-0.01" },
        { 49, "0.00" },
        { 12345678918, "1,234,567.89" },
        { -12345000, "-1,234.50" },
        { 9999950, "1,000.00" },
        { std::numeric_limits<std::int64_t>::min(), "-922,337,203,685,477.58" },
    };
    // The text rounds raw units to whole cents, halves away from zero: 50 gives 0.01, 49 and -40
    // give zero with no sign, and 9999950 carries to 1,000.00.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toText(), QString::fromLatin1(c.text)) << c.raw;
}

TEST(Currency, SumsOutOfRangeRaise)
{
    const Currency top = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency bottom = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    const Currency one = Currency::fromRaw(1);
    EXPECT_THROW(top + one, ERangeError);
    EXPECT_THROW(bottom - one, ERangeError);
    // The checks that leave the message to the caller: empty exactly where the operators raise.
    EXPECT_FALSE(Currency::trySum(top, one));
    EXPECT_FALSE(Currency::trySum(bottom, Currency::fromRaw(-1)));
    EXPECT_FALSE(Currency::tryDifference(bottom, one));
    // Zero minus the smallest amount would be 2^63, one past the largest, so it is refused.
    EXPECT_FALSE(Currency::tryDifference(Currency(), bottom));
    // The try forms return the result where it fits: top plus bottom is (2^63 - 1) + (-2^63),
    // which is -1.
    EXPECT_EQ(Currency::trySum(top, Currency::fromRaw(-1)), top - one);
    EXPECT_EQ(Currency::tryDifference(bottom, Currency::fromRaw(-1)), bottom + one);
    EXPECT_EQ(Currency::trySum(top, bottom), Currency::fromRaw(-1));
}

} // namespace
