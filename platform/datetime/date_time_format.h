#pragma once

#include <QString>

// Formats a date value by a pattern of the classic date-time formatting, always in English (US
// settings) whatever the machine's locale. Letters are not case-sensitive:
//   d dd       day without / with leading zero   ddd dddd  short / long day name
//   ddddd      short date (m/d/yyyy)             dddddd    long date (dddd, mmmm d, yyyy)
//   m mm       month without / with leading zero mmm mmmm  short ("Jan") / long month name
//              (m right after an hour means minutes)
//   yy yyyy    two- / four-digit year
//   h hh       hour (12-hour clock when an am/pm designator follows anywhere in the pattern)
//   n nn  s ss  z zzz   minutes, seconds, milliseconds
//   t tt       short (h:nn AMPM) / long (h:nn:ss AMPM) time
//   c          short date, then the long time unless it is midnight
//   am/pm a/p  designator in the case written;  ampm  "AM" or "PM"
//   / :        date and time separators;  "..." '...'  literal text
// A value that is not a day of years 1 to 9999 gives the empty text: no table is ever indexed
// out of range.
QString formatDateTime(const QString& pattern, double dateTime);

// English month names, 1 to 12 ("Jan", "January").
QString shortMonthName(int month);
QString longMonthName(int month);
