/*
 * Converts day numbers to and from the ISO-8601 text the database stores. dateTimeToStorage splits
 * a value with the calendar's decode functions and prints fixed-width parts. dateTimeFromStorage
 * checks the text's layout character by character and encodes a leading date; it hands any time
 * after that date, or the whole text when no date leads, to parseTime.
 */
#include "platform/table/date_text.h"

#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"

#include <cmath>
#include <cstdio>

namespace {

// Reads exactly `count` digits. A sign, a space or any other character fails and leaves *value
// unchanged; "07" gives 7.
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
        // Scales a fraction of one to three digits to milliseconds: ".5" reads as 5, then is
        // multiplied twice to 500.
        for (int i = length - 9; i < 3; ++i)
            ms *= 10;
    }
    // An EConvertError from encodeTime becomes "not a time" instead of reaching the caller.
    try {
        return encodeTime(h, m, s, ms);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

QByteArray dateTimeToStorage(double value, FieldType type)
{
    if (value == kNullDate || std::isnan(value))
        return QByteArray();
    char buffer[48];
    QByteArray text;
    if (type != FieldType::Time) {
        CalendarDate date;
        if (!tryDecodeDate(value, date))
            throw EConvertError(QStringLiteral("%1 is not a valid date value").arg(value));
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
        text = buffer;
        if (type == FieldType::Date)
            return text;
        text += ' ';
    }
    const ClockTime time = decodeTime(value);
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    text += buffer;
    // Whole seconds keep the short 'HH:MM:SS' form.
    if (time.millisecond) {
        std::snprintf(buffer, sizeof buffer, ".%03d", time.millisecond);
        text += buffer;
    }
    return text;
}

std::optional<double> dateTimeFromStorage(const char* text, int length)
{
    int y, m, d;
    if (length >= 10 && digits(text, 4, &y) && text[4] == '-' && digits(text + 5, 2, &m)
        && text[7] == '-' && digits(text + 8, 2, &d)) {
        double day = 0;
        if (!tryEncodeDate(y, m, d, day))
            return std::nullopt;
        if (length == 10)
            return day;
        if (text[10] != ' ' && text[10] != 'T')
            return std::nullopt;
        const std::optional<double> time = parseTime(text + 11, length - 11);
        if (!time)
            return std::nullopt;
        return combineDateTime(day, *time);
    }
    // Text that is too short for a date, or not laid out as one, is tried as a bare time, so
    // '12:00:00' gives 0.5.
    return parseTime(text, length);
}
