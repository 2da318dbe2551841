#include "platform/table/date_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr long long kDaysFrom1970To1899 = -25569; // 30 Dec 1899 counted from 1 Jan 1970

// Proleptic Gregorian calendar: days since 1 Jan 1970 <-> year, month, day.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void civilFromDays(long long z, long long* y, unsigned* m, unsigned* d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = (long long)yoe + era * 400 + (*m <= 2);
}

bool digits(const char* text, int count, int* value)
{
    int result = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

// Parses 'HH:MM:SS' or 'HH:MM:SS.zzz' into a fraction of a day.
std::optional<double> parseTime(const char* text, int length)
{
    int h, m, s, ms = 0;
    if (length < 8 || !digits(text, 2, &h) || text[2] != ':' || !digits(text + 3, 2, &m)
        || text[5] != ':' || !digits(text + 6, 2, &s))
        return std::nullopt;
    if (length > 8) {
        if (text[8] != '.' || length > 12 || !digits(text + 9, length - 9, &ms))
            return std::nullopt;
        for (int i = length - 9; i < 3; ++i)
            ms *= 10;
    }
    return ((h * 60.0 + m) * 60.0 + s + ms / 1000.0) / 86400.0;
}

} // namespace

QByteArray dateTimeToStorage(double value, FieldType type)
{
    if (value == kNullDate || std::isnan(value))
        return QByteArray();
    const double whole = std::trunc(value);
    long long milliseconds = std::llround(std::fabs(value - whole) * 86400000.0);
    long long day = (long long)whole;
    if (milliseconds >= 86400000LL) { // rounding reached the next day
        milliseconds -= 86400000LL;
        day += value < 0 ? -1 : 1;
    }
    char buffer[48];
    QByteArray text;
    if (type != FieldType::Time) {
        long long y;
        unsigned m, d;
        civilFromDays(day + kDaysFrom1970To1899, &y, &m, &d);
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", y, m, d);
        text = buffer;
        if (type == FieldType::Date)
            return text;
        text += ' ';
    }
    const long long seconds = milliseconds / 1000;
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600,
        (seconds / 60) % 60, seconds % 60);
    text += buffer;
    if (milliseconds % 1000) {
        std::snprintf(buffer, sizeof buffer, ".%03lld", milliseconds % 1000);
        text += buffer;
    }
    return text;
}

std::optional<double> dateTimeFromStorage(const char* text, int length)
{
    int y, m, d;
    if (length >= 10 && digits(text, 4, &y) && text[4] == '-' && digits(text + 5, 2, &m)
        && text[7] == '-' && digits(text + 8, 2, &d) && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
        const double day = double(daysFromCivil(y, unsigned(m), unsigned(d)) - kDaysFrom1970To1899);
        if (length == 10)
            return day;
        if (text[10] != ' ' && text[10] != 'T')
            return std::nullopt;
        const std::optional<double> time = parseTime(text + 11, length - 11);
        if (!time)
            return std::nullopt;
        return day < 0 ? day - *time : day + *time;
    }
    return parseTime(text, length);
}
