/*
 * Checks formatDateTime's pattern letters on values built by at(), and checks that values outside
 * years 1 to 9999 format as empty text.
 */
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"

#include <gtest/gtest.h>

namespace {

// Adds the whole-day value from encodeDate to the time fraction from encodeTime, with zero
// milliseconds.
double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return encodeDate(year, month, day) + encodeTime(hour, minute, second, 0);
}

TEST(FormatDateTime, PatternsOfTheSuite)
{
    // mm gives the month, but in "HH:MM" MM gives minutes, and nn also gives minutes. With AM/PM
    // or AMPM the hour is on a 12-hour clock, midnight shows as 12, and am/pm keeps its case. Text
    // in double or single quotes is copied as it stands.
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        { "ddmmmyyyy", at(2021, 1, 5), "05Jan2021" },
        { "ddmmmyyyy", at(1, 1, 1), "01Jan0001" },
        { "ddmmmyyyy", at(9999, 12, 31), "31Dec9999" },
        { "dd mmm yyyy", at(2021, 9, 30), "30 Sep 2021" },
        { "DDDDDD  HH:MM AMPM", at(2026, 12, 12, 19, 5), "Saturday, December 12, 2026  07:05 PM" },
        { "DDDDDD  HH:MM AMPM", at(2026, 12, 13, 0, 30), "Sunday, December 13, 2026  12:30 AM" },
        { "hh:nn", at(2021, 1, 5, 7, 3), "07:03" },
        { "hh:nn", at(2021, 1, 5, 19, 3), "19:03" },
        { "h:nnAM/PM", at(2021, 1, 5, 12, 0), "12:00PM" },
        { "h:nnAM/PM", at(2021, 1, 5, 9, 41), "9:41AM" },
        { "h:nnam/pm", at(2021, 1, 5, 21, 41), "9:41pm" },
        { "ddd, mmmm d, yyyy", at(2021, 1, 5), "Tue, January 5, 2021" },
        { "mm-yy", at(2021, 7, 5), "07-21" },
        { "mmm yy", at(2021, 7, 5), "Jul 21" },
        { "mm/dd/yy", at(2021, 7, 5), "07/05/21" },
        { "dd-mmm-yy", at(2021, 7, 5), "05-Jul-21" },
        { "mm/yyyy", at(2021, 7, 5), "07/2021" },
        { "yyyymmdd", at(2021, 7, 5), "20210705" },
        { "m/d/yyyy h:nn:ss", at(2021, 7, 5, 8, 9, 10), "7/5/2021 8:09:10" },
        { "c", at(2021, 7, 5), "7/5/2021" },
        { "\"Day\" d 'of' mmmm", at(2021, 7, 5), "Day 5 of July" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDateTime(c.pattern, c.value), QString::fromUtf8(c.text));
    }
}

TEST(FormatDateTime, ValuesOutsideTheCalendarGiveEmptyText)
{
    // -693594.5 also lies before 1 Jan 0001, so it too gives empty text.
    for (const double value : { -693594.0, -693594.5, 2958466.0, -1e9, 1e300 })
        EXPECT_EQ(formatDateTime("ddmmmyyyy", value), QString()) << value;
    EXPECT_EQ(shortMonthName(0), QString());
    EXPECT_EQ(shortMonthName(13), QString());
    EXPECT_EQ(longMonthName(12), "December");
}

} // namespace
