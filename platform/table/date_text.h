#pragma once

#include "platform/table/field_type.h"

#include <QByteArray>

#include <optional>

// Dates and times are numbers of days since 30 Dec 1899, the time being the fraction (for
// negative numbers the fraction's magnitude). The database keeps them as ISO-8601 text:
// 'YYYY-MM-DD', 'HH:MM:SS' and 'YYYY-MM-DD HH:MM:SS', with '.zzz' when there are milliseconds.
// The null date -693594 is SQL NULL.
inline constexpr double kNullDate = -693594.0;

// The stored text of a date-time number for a field of `type` (Date, Time or DateTime); empty
// for the null date.
QByteArray dateTimeToStorage(double value, FieldType type);
// The date-time number of stored text; nothing when the text is not a date or time.
std::optional<double> dateTimeFromStorage(const char* text, int length);
