/*
 * Converts between calendar days and day-count doubles with integer arithmetic over 400-year eras,
 * shifting by kEpochShift between the March-based count and the 1899 epoch. Encoding validates the
 * day first, and decoding bounds-checks the double before converting it. currentDateTime reads the
 * innermost ClockOverride through a file-level pointer and falls back to the system clock when
 * there is none.
 */
#include "platform/datetime/calendar.h"

#include "platform/core/exceptions.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
// Days from 1 March of year 0 (the start of the shifted calendar below) to 30 December 1899.
constexpr long long kEpochShift = 693899;

// Days since 1 March of year 0 for a day of the proleptic Gregorian calendar; counting years
// from March puts the leap day at the end of the year, so 400-year eras are uniform.
long long daysFromCivil(int year, int month, int day)
{
    const long long y = month <= 2 ? year - 1 : year;
    // This is floor division: for a negative year, subtracting 399 first makes the era round down,
    // so year -1 falls in era -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // March to February map to 0 to 11, and the fraction counts the days before the month: month 3
    // gives (0 + 2) / 5 = 0, and month 4 gives (153 + 2) / 5 = 31.
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

CalendarDate civilFromDays(long long days)
{
    // The same floor division is applied to days, in eras of 146097 days.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // Shifted months 0 to 9 are March to December; 10 and 11 are January and February, which
    // belong to the following year.
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return { int(year), month, day };
}

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool tryEncodeDate(int year, int month, int day, double& date)
{
    // An invalid month is caught through daysInMonth, which returns 0 for it, so every day fails.
    if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month))
        return false;
    date = double(daysFromCivil(year, month, day) - kEpochShift);
    return true;
}

double encodeDate(int year, int month, int day)
{
    double date = 0;
    if (!tryEncodeDate(year, month, day, date))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return date;
}

QDate toQDate(double date)
{
    CalendarDate day;
    if (!tryDecodeDate(date, day))
        return QDate();
    return QDate(day.year, day.month, day.day);
}

double fromQDate(const QDate& date)
{
    return encodeDate(date.year(), date.month(), date.day());
}

bool tryDecodeDate(double date, CalendarDate& result)
{
    // 1 January 0001 and 31 December 9999 bound the calendar.
    if (!std::isfinite(date))
        return false;
    const double days = std::trunc(date);
    // Checking the range before the cast to long long keeps the conversion defined for huge
    // values.
    if (days < -693593.0 || days > 2958465.0)
        return false;
    result = civilFromDays(static_cast<long long>(days) + kEpochShift);
    return true;
}

double encodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || millisecond < 0 || millisecond > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
}

ClockTime decodeTime(double dateTime)
{
    if (!std::isfinite(dateTime))
        return {};
    // For -1.25 the trunc is -1 and the fraction is 0.25, which is 06:00.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    // A fraction that rounds up to a whole day stays on the last millisecond of the day.
    const long long ms = std::min(std::llround(fraction * kMillisecondsPerDay), 86399999LL);
    return { int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000) };
}

int dayOfWeek(double date)
{
    // 30 December 1899 was a Saturday.
    const long long days = static_cast<long long>(std::trunc(date));
    // Day 0 gives (0 + 6) % 7 + 1 = 7, Saturday; the extra + 7 and % 7 keep negative days in
    // range, so day -1 gives 6, Friday.
    return int(((days + 6) % 7 + 7) % 7) + 1;
}

double combineDateTime(double date, double time)
{
    // For date -1 and time 0.25 the result is -1.25, the forward-counting fraction that decodeTime
    // reads back.
    return date < 0 ? date - time : date + time;
}

namespace {
const ClockOverride* activeClock = nullptr;
}

ClockOverride::ClockOverride(double fixedNow)
    : previous_(activeClock)
    , fixedNow_(fixedNow)
{
    // Overrides form a stack through previous_, so they must be destroyed in the reverse order of
    // their creation.
    activeClock = this;
}

ClockOverride::~ClockOverride()
{
    activeClock = previous_;
}

double currentDateTime()
{
    if (activeClock)
        return activeClock->fixedNow_;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    // encodeDate raises if the system date falls outside years 1 to 9999.
    return combineDateTime(encodeDate(day.year(), day.month(), day.day()),
        encodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}
