#pragma once

#include <QDate>
#include <QString>

// Dates and times as the Windows class library holds them: a double counting days since
// 30 December 1899, the fraction being the time of day (for a negative value the fraction still
// counts forward from midnight, so -1.25 is 29 December 1899, 06:00). The calendar is the
// proleptic Gregorian one, years 1 to 9999; nothing here depends on the machine's locale or time
// zone.

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Leap years: divisible by 4 and not by 100, or divisible by 400 (year 0 included).
bool isLeapYear(int year);
// Days of the month, 0 for a month outside 1 to 12.
int daysInMonth(int year, int month);

// The date value of a calendar day, when the day exists in years 1 to 9999.
bool tryEncodeDate(int year, int month, int day, double& date);
// As tryEncodeDate, raising EConvertError "Invalid argument to date encode" otherwise.
double encodeDate(int year, int month, int day);
// The calendar day of the whole-day part of `date`; false (and nothing set) when the value is not
// a day of years 1 to 9999.
bool tryDecodeDate(double date, CalendarDate& result);

// The fraction of a day of a clock time; raises EConvertError for values outside the clock.
double encodeTime(int hour, int minute, int second, int millisecond);
// The value of a day and a time of day (a fraction from encodeTime): the time counts away from
// zero, so before 30 December 1899 it is subtracted (day -1 at 06:00 is -1.25).
double combineDateTime(double date, double time);
// The clock time of the fraction of `dateTime`, to the nearest millisecond.
ClockTime decodeTime(double dateTime);

// The same day as Qt's date, for widgets that show or pick a day: a null QDate for a value that is
// not a day of years 1 to 9999; encoding a QDate raises as encodeDate does.
QDate toQDate(double date);
double fromQDate(const QDate& date);

// 1 for Sunday to 7 for Saturday.
int dayOfWeek(double date);

// The current local date and time as a date value; while a ClockOverride lives, its fixed value.
// Every "now" that reaches a report or a cut-off reads this, so tests can fix it.
double currentDateTime();

// Fixes currentDateTime() at one value for its lifetime (tests only); overrides nest.
class ClockOverride {
public:
    explicit ClockOverride(double fixedNow);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    const ClockOverride* previous_;
    double fixedNow_;
    friend double currentDateTime();
};
