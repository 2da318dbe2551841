/*
 * Checks date arithmetic where a day is a double counting from 30 Dec 1899 as 0, with the fraction
 * as the time of day. It covers encoding and decoding dates, conversion to and from QDate, refusal
 * of days outside years 1 to 9999, times, weekdays and an overridable current time. The try
 * functions report failure by returning false and leave their output untouched.
 */
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Calendar, KnownDaysConvertBothWays)
{
    const struct {
        int year, month, day;
        double value;
    } cases[] = {
        { 1, 1, 1, -693593 },
        { 1899, 12, 30, 0 },
        { 1899, 12, 31, 1 },
        { 1900, 1, 1, 2 },
        { 1900, 3, 1, 61 },
        { 2000, 2, 29, 36585 },
        { 2021, 1, 5, 44201 },
        { 9999, 12, 31, 2958465 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        double encoded = -1;
        ASSERT_TRUE(tryEncodeDate(c.year, c.month, c.day, encoded));
        EXPECT_EQ(encoded, c.value);
        CalendarDate decoded;
        // The time of day moves away from zero: before the epoch it is subtracted.
        ASSERT_TRUE(tryDecodeDate(c.value + (c.value < 0 ? -0.75 : 0.75), decoded));
        EXPECT_EQ(decoded.year, c.year);
        EXPECT_EQ(decoded.month, c.month);
        EXPECT_EQ(decoded.day, c.day);
        // Qt's date of the same day, for the widgets, agrees both ways.
        EXPECT_EQ(toQDate(c.value + (c.value < 0 ? -0.75 : 0.75)), QDate(c.year, c.month, c.day));
        EXPECT_EQ(fromQDate(QDate(c.year, c.month, c.day)), c.value);
    }
    // One day before 1 Jan 0001, one day after 31 Dec 9999, and NaN all give a null QDate.
    for (const double outside : { -693594.0, 2958466.0, std::nan("") }) {
        SCOPED_TRACE(outside);
        EXPECT_TRUE(toQDate(outside).isNull());
    }
    EXPECT_THROW(fromQDate(QDate()), EConvertError);
    EXPECT_THROW(fromQDate(QDate(10000, 1, 1)), EConvertError);
}

TEST(Calendar, EveryDayOfTheCalendarRoundTrips)
{
    double expected = -693593;
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // expected goes up by one per calendar day, so every day from -693593 onward must
            // encode to the next whole number and decode to the same year, month and day.
            for (int day = 1; day <= daysInMonth(year, month); ++day, ++expected) {
                double value = 0;
                ASSERT_TRUE(tryEncodeDate(year, month, day, value));
                ASSERT_EQ(value, expected) << year << '-' << month << '-' << day;
                CalendarDate back;
                ASSERT_TRUE(tryDecodeDate(value, back));
                ASSERT_EQ(back.year * 10000 + back.month * 100 + back.day,
                    year * 10000 + month * 100 + day);
            }
        }
    }
}

TEST(Calendar, RefusesDaysOutsideTheCalendar)
{
    // 1900 is not a leap year (1900-03-01 is day 61 above), so its 29 February is refused like
    // 2021's.
    const struct {
        int year, month, day;
    } bad[] = { { 0, 12, 31 }, { 10000, 1, 1 }, { 2021, 2, 29 }, { 1900, 2, 29 }, { 2021, 13, 1 },
        { 2021, 0, 1 }, { 2021, 4, 31 }, { 2021, 1, 0 } };
    for (const auto& c : bad) {
        double value = 123;
        EXPECT_FALSE(tryEncodeDate(c.year, c.month, c.day, value)) << c.year << '-' << c.month;
        // A refused date leaves the output as it was.
        EXPECT_EQ(value, 123);
    }
    EXPECT_THROW(encodeDate(2021, 2, 29), EConvertError);
    CalendarDate unchanged{ 7, 7, 7 };
    for (const double value : { -693594.0, 2958466.0, 1e300, std::nan("") })
        EXPECT_FALSE(tryDecodeDate(value, unchanged)) << value;
    EXPECT_EQ(unchanged.year, 7);
}

TEST(Calendar, TimesAndWeekdays)
{
    const ClockTime t = decodeTime(44201 + encodeTime(13, 5, 9, 250));
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    EXPECT_EQ(t.millisecond, 250);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_EQ(decodeTime(-1.25).hour, 6);
    // A day and a time make one value the same way, on both sides of the epoch.
    for (const double day : { -693593.0, -1.0, 0.0, 44201.0 }) {
        SCOPED_TRACE(day);
        // combineDateTime puts the time on the side away from zero, so day -1 at 6:00 is -1.25 and
        // still decodes to day -1.
        const double value = combineDateTime(day, encodeTime(6, 0, 0, 0));
        EXPECT_EQ(std::fabs(value - day), 0.25);
        EXPECT_EQ(decodeTime(value).hour, 6);
        CalendarDate same, alone;
        ASSERT_TRUE(tryDecodeDate(value, same));
        ASSERT_TRUE(tryDecodeDate(day, alone));
        EXPECT_EQ(same.day, alone.day);
    }
    // A value just below the next day stays at hour 23 rather than rounding to midnight.
    EXPECT_EQ(decodeTime(0.9999999999).hour, 23);
    EXPECT_THROW(encodeTime(24, 0, 0, 0), EConvertError);
    // Weekdays count from 1 for Sunday, so Saturday is 7 and Monday is 2.
    EXPECT_EQ(dayOfWeek(0), 7); // Saturday
    EXPECT_EQ(dayOfWeek(44201), 3); // Tuesday 5 Jan 2021
    EXPECT_EQ(dayOfWeek(-693593), 2); // Monday 1 Jan 0001
}

TEST(Calendar, ClockOverrideFixesNowAndNests)
{
    const double before = currentDateTime();
    {
        // Overrides nest: the inner one fixes the current time while it is alive, and the outer
        // value returns when it is destroyed.
        const ClockOverride outer(45356.5);
        EXPECT_EQ(currentDateTime(), 45356.5);
        {
            const ClockOverride inner(1.25);
            EXPECT_EQ(currentDateTime(), 1.25);
        }
        EXPECT_EQ(currentDateTime(), 45356.5);
    }
    // Back on the real clock: not earlier than before the overrides.
    EXPECT_GE(currentDateTime(), before);
}

} // namespace
